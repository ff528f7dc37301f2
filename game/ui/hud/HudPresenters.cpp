/*
 * Connects the coin and lives widgets to their models through subscriptions. Both constructors
 * only store and check their dependencies; nothing reaches the screen until Initialize subscribes.
 * Each subscription is handed to the presenter's disposer, which decides how long the widget keeps
 * updating. Coins flow straight from the delayed counter to the text, while the lives widget first
 * merges four sources into one amount and one time.
 */
#include "game/ui/hud/HudPresenters.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/rx/CombineLatest.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/shop/ShopPanelView.h"
#include "game/ui/formatting/Formatter.h"
#include "game/ui/formatting/InlineSprites.h"
#include "game/ui/formatting/LocalizedTerms.h"

namespace qf {

HudCoinPresenter::HudCoinPresenter(std::shared_ptr<HudCoinsView> coinsView,
                                   std::shared_ptr<IDisposer> disposer,
                                   std::shared_ptr<IHudCoinModel> hudCoinModel,
                                   std::shared_ptr<IPanelManagementService> panelManagementService)
    : _coinsView(std::move(coinsView)),
      _disposer(std::move(disposer)),
      _hudCoinModel(std::move(hudCoinModel)),
      _panelManagementService(std::move(panelManagementService)) {
    // Tests the members, not the parameters, which have been moved from and are null by now.
    if (!_coinsView) throw std::invalid_argument("coinsView");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!_hudCoinModel) throw std::invalid_argument("hudCoinModel");
    if (!_panelManagementService) throw std::invalid_argument("panelManagementService");
}

void HudCoinPresenter::Initialize() {
    auto view = _coinsView;
    // Captures the view itself instead of `this`, so the callback does not depend on the presenter
    // staying alive.
    AddTo(_hudCoinModel->DelayedAmount()->Subscribe([view](int amount) {
        if (auto* text = view->CoinsAmountText()) text->SetText(Formatter::Coins(amount, false, false));
    }),
          *_disposer);
    // Looked up once: without a button here the widget only displays coins, whereas the text is
    // fetched again for every amount.
    if (IButton* button = _coinsView->Button()) {
        auto panels = _panelManagementService;
        AddTo(button->OnButtonClicked()->Subscribe(
                  [panels](const engine::rx::Unit&) { panels->Open<ShopPanelView>(); }),
              *_disposer);
    }
}

HudEnergyPresenter::HudEnergyPresenter(std::shared_ptr<HudEnergyView> view,
                                       std::shared_ptr<IDisposer> disposer,
                                       std::shared_ptr<EnergyFacade> energyFacade,
                                       std::shared_ptr<IHudEnergyModel> hudEnergyModel)
    : _view(std::move(view)),
      _disposer(std::move(disposer)),
      _energyFacade(std::move(energyFacade)),
      _hudEnergyModel(std::move(hudEnergyModel)) {
    if (!_view) throw std::invalid_argument("view");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!_energyFacade) throw std::invalid_argument("energyFacade");
    if (!_hudEnergyModel) throw std::invalid_argument("hudEnergyModel");
}

void HudEnergyPresenter::Initialize() {
    struct Shown {
        std::string Amount;
        double Seconds;
    };
    auto shown = engine::rx::CombineLatest(
        _energyFacade->DiscountedEnergyActive(), _hudEnergyModel->DelayedAmount(),
        _energyFacade->SecondsLeftToRefill(), _energyFacade->DiscountedEnergySecondsLeft(),
        [](bool discounted, int lives, double secondsToNextLife, double secondsOfWindow) {
            // With 3 lives, 600 s to the next life and a 1800 s window, a discount gives the
            // infinite sign and 1800; otherwise "3" and 600.
            return discounted ? Shown{InlineSprites::Infinite(), secondsOfWindow}
                              : Shown{std::to_string(lives), secondsToNextLife};
        });
    // Captures `this`, so the presenter must live until the disposer ends the subscription.
    AddTo(shown->Subscribe([this](const Shown& value) { UpdateUI(value.Amount, value.Seconds); }),
          *_disposer);
}

void HudEnergyPresenter::UpdateUI(const std::string& amount, double seconds) {
    if (auto* text = _view->EnergyAmountText()) text->SetText(amount);
    // Exactly zero seconds means no countdown and shows the "full" term, in a discount window too.
    if (auto* text = _view->NextRefillText())
        text->SetText(seconds != 0 ? Formatter::LivesTimeLeft(seconds) : LocalizedTerms::full());
}

}  // namespace qf
