/*
 * Brings the main screen's HUD to life: it creates the coin presenter for the coins widget and
 * ties the settings and play buttons to the panel and scene services. The constructor only stores
 * and checks its dependencies, and Initialize does the wiring, with the shared disposer owning the
 * click subscriptions.
 */
#include "game/startup/hud/MainScreenHud.h"

#include <stdexcept>
#include <utility>

#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/services/settings/SettingsPanelView.h"

namespace qf {

MainScreenHudPresenter::MainScreenHudPresenter(
    std::shared_ptr<MainScreenHudView> view, std::shared_ptr<IPanelManagementService> panelManagementService,
    std::shared_ptr<IHudCoinPresenterFactory> hudCoinPresenterFactory,
    std::shared_ptr<ISceneManagementService> sceneManagementService, std::shared_ptr<IDisposer> disposer)
    : _view(std::move(view)),
      _panelManagementService(std::move(panelManagementService)),
      _hudCoinPresenterFactory(std::move(hudCoinPresenterFactory)),
      _sceneManagementService(std::move(sceneManagementService)),
      _disposer(std::move(disposer)) {
    if (!_view) throw std::invalid_argument("view");
    if (!_panelManagementService) throw std::invalid_argument("panelManagementService");
    if (!_hudCoinPresenterFactory) throw std::invalid_argument("hudCoinPresenterFactory");
    if (!_sceneManagementService) throw std::invalid_argument("sceneManagementService");
    if (!_disposer) throw std::invalid_argument("disposer");
}

void MainScreenHudPresenter::Initialize() {
    // Each widget is optional here: a null one skips its own step and the others are still wired.
    // The disposer is passed on, so the coin presenter can tie its own work to the same scope.
    if (HudCoinsView* coins = _view->GetHudCoinsView())
        _hudCoinPresenter = _hudCoinPresenterFactory->Create(detail::Unowned(*coins), _disposer);
    if (IButton* settings = _view->SettingsButton()) {
        // The handler captures a copy of the service pointer and not this, so a click needs
        // nothing from the presenter itself.
        auto panels = _panelManagementService;
        AddTo(settings->OnButtonClicked()->Subscribe(
                  [panels](const engine::rx::Unit&) { panels->Open<SettingsPanelView>(); }),
              *_disposer);
    }
    if (IButton* play = _view->PlayButton()) {
        auto scenes = _sceneManagementService;
        AddTo(play->OnButtonClicked()->Subscribe(
                  [scenes](const engine::rx::Unit&) { scenes->SwitchToGameplayScene(); }),
              *_disposer);
    }
}

}  // namespace qf
