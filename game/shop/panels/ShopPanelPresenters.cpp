/*
 * Drives the shop's pop-up panels: InitializeView wires buttons and texts with subscriptions tied
 * to the presenter's disposer, while Open and CloseAsync handle what changes per showing. The two
 * offer panels bind one package view again for each offer, so those bindings live in a transient
 * disposer that is cleared in between. The purchase panel works through a queue, one showing at a
 * time. The energy panel sells or gives a refill and can lead into the shop panel.
 */
#include "game/shop/panels/ShopPanelPresenters.h"

#include "engine/rx/Merge.h"
#include "engine/rx/Operators.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/shop/panels/ShopViews.h"
#include "game/ui/formatting/Formatter.h"
#include "game/ui/hud/HudViews.h"

namespace qf {

namespace {

// CloseButton may be null, and such a panel gets no close wiring. The callback holds the presenter
// by reference, so the disposer must end the subscription before the presenter goes.
void CloseOnClick(PanelPresenterBase& presenter, PanelView& view, IDisposer& disposer) {
    if (IButton* close = view.CloseButton()) {
        AddTo(
            close->OnButtonClicked()->Subscribe([&presenter](const engine::rx::Unit&) { presenter.Close(); }),
            disposer);
    }
}

}  // namespace

ShopPanelPresenter::ShopPanelPresenter(const std::shared_ptr<engine::di::Container>& container,
                                       std::shared_ptr<IDisposer> disposer,
                                       std::shared_ptr<IShopModel> shopModel,
                                       std::shared_ptr<IHudCoinPresenterFactory> hudCoinPresenterFactory,
                                       std::shared_ptr<IShopBuilder> shopBuilder)
    : PanelPresenter(container, std::move(disposer)),
      _shopModel(std::move(shopModel)),
      _hudCoinPresenterFactory(std::move(hudCoinPresenterFactory)),
      _shopBuilder(std::move(shopBuilder)) {
    // Tests the members, because the parameters have already been moved from.
    if (!_shopModel || !_hudCoinPresenterFactory || !_shopBuilder)
        throw std::invalid_argument("ShopPanelPresenter: a dependency is missing");
}

void ShopPanelPresenter::InitializeView() {
    ShopPanelView& view = View();
    IDisposer& scope = *Disposer();
    CloseOnClick(*this, view, scope);
    // Kept in a member, so the coin display's presenter lives at least as long as this one holds
    // it.
    _hudCoinPresenter = _hudCoinPresenterFactory->Create(detail::Unowned(view.HudCoins()), Disposer());
    _shopBuilder->SpawnShop(engine::scene::Handle<engine::scene::Transform>(&view.Content().GetTransform()),
                            Disposer());
    ShopMoreOffersButtonView& moreOffers = view.MoreOffersButtonViewView();
    // Has to follow SpawnShop: the last place is taken among the siblings present at this moment,
    // and one added later would land behind the button.
    moreOffers.GetTransform().SetAsLastSibling();
    auto expanded = _shopModel->Expanded();
    AddTo(moreOffers.Button().OnButtonClicked()->Subscribe(
              [expanded](const engine::rx::Unit&) { expanded->Set(true); }),
          scope);
    // The click sets the flag and the flag drives the button: true hides it, and the reset to
    // false in Open brings it back.
    AddTo(expanded->Subscribe([&moreOffers](bool isExpanded) { moreOffers.SetVisible(!isExpanded); }), scope);
}

void ShopPanelPresenter::Open() {
    // Reset before the base opens, so the panel comes up collapsed even though the last close left
    // the flag true.
    _shopModel->Expanded()->Set(false);
    PanelPresenter::Open();
}

engine::task::Task<> ShopPanelPresenter::CloseAsync() {
    auto closing = PanelPresenter::CloseAsync();
    co_await closing;
    // Set after the close has finished, so the list does not expand while the panel is still
    // closing.
    _shopModel->Expanded()->Set(true);
}

ProgressionOfferPanelPresenter::ProgressionOfferPanelPresenter(
    const std::shared_ptr<engine::di::Container>& container,
    std::shared_ptr<IShopProgressionOfferPresenterFactory> presenterFactory,
    std::shared_ptr<IShopModel> shopModel, std::shared_ptr<ITransientDisposer> transientDisposer,
    std::shared_ptr<IDisposer> disposer)
    : PanelPresenter(container, std::move(disposer)),
      _presenterFactory(std::move(presenterFactory)),
      _shopModel(std::move(shopModel)),
      _transientDisposer(std::move(transientDisposer)) {
    if (!_presenterFactory || !_shopModel || !_transientDisposer)
        throw std::invalid_argument("ProgressionOfferPanelPresenter: a dependency is missing");
}

void ProgressionOfferPanelPresenter::InitializeView() { CloseOnClick(*this, View(), *Disposer()); }

// Takes the first offer, in the model's order, that can be bought now. With none it returns before
// the base Open, and the panel stays as it was.
void ProgressionOfferPanelPresenter::Open() {
    std::shared_ptr<IProgressionOfferModel> offer;
    for (const auto& candidate : _shopModel->ProgressionOfferPackages()) {
        if (candidate->AvailableForPurchase()->Value()) {
            offer = candidate;
            break;
        }
    }
    if (!offer) return;
    PanelPresenter::Open();
    // Drops the previous offer's bindings first; otherwise two models would write to the same
    // package view and one buy click would reach both.
    _transientDisposer->Clear();
    _presenterFactory->Create(_transientDisposer, detail::Unowned(View().PackageView()), offer);
}

engine::task::Task<> ProgressionOfferPanelPresenter::CloseAsync() {
    auto closing = PanelPresenter::CloseAsync();
    co_await closing;
    // Cleared once the close is done, so the item stays bound while the panel is closing.
    _transientDisposer->Clear();
}

BundleOfferPanelPresenter::BundleOfferPanelPresenter(
    const std::shared_ptr<engine::di::Container>& container,
    std::shared_ptr<IShopBundleIapPackagePresenterFactory> presenterFactory,
    std::shared_ptr<IShopModel> shopModel, std::shared_ptr<IBundleOfferPanelModel> panelModel,
    std::shared_ptr<ITransientDisposer> transientDisposer, std::shared_ptr<IDisposer> disposer)
    : PanelPresenter(container, std::move(disposer)),
      _presenterFactory(std::move(presenterFactory)),
      _shopModel(std::move(shopModel)),
      _panelModel(std::move(panelModel)),
      _transientDisposer(std::move(transientDisposer)) {
    if (!_presenterFactory || !_shopModel || !_panelModel || !_transientDisposer)
        throw std::invalid_argument("BundleOfferPanelPresenter: a dependency is missing");
}

void BundleOfferPanelPresenter::Initialize() {
    // BundleOfferPanelModel emits through a Subject, which does not replay, so an id sent before
    // this subscription exists is missed.
    AddTo(_panelModel->OnShowOffer()->Subscribe([this](int offerId) { OpenForOffer(offerId); }), *Disposer());
}

void BundleOfferPanelPresenter::InitializeView() { CloseOnClick(*this, View(), *Disposer()); }

void BundleOfferPanelPresenter::OpenForOffer(int offerId) {
    const auto& bundles = _shopModel->BundleIapPackages();
    const auto found = std::find_if(bundles.begin(), bundles.end(), [offerId](const auto& bundle) {
        return bundle->Definition().Id() == offerId;
    });
    // An unknown id or a bundle that cannot be bought is ignored before anything is cleared, so an
    // offer already on show keeps its bindings.
    if (found == bundles.end() || !(*found)->AvailableForPurchase()->Value()) return;
    _transientDisposer->Clear();
    // Bound before Open, so the view holds this offer's data when the panel appears.
    _presenterFactory->Create(_transientDisposer, detail::Unowned(View().PackageView()), *found);
    Open();
}

engine::task::Task<> BundleOfferPanelPresenter::CloseAsync() {
    auto closing = PanelPresenter::CloseAsync();
    co_await closing;
    _transientDisposer->Clear();
}

PurchaseCompletedPanelPresenter::PurchaseCompletedPanelPresenter(
    const std::shared_ptr<engine::di::Container>& container, std::shared_ptr<IDisposer> disposer,
    std::shared_ptr<ITransactionProcessor> transactionProcessor)
    : PanelPresenter(container, std::move(disposer)), _transactionProcessor(std::move(transactionProcessor)) {
    if (!_transactionProcessor) throw std::invalid_argument("transactionProcessor");
    // Handed to the disposer once; later showings swap the subscription inside it, and each swap
    // ends the one before.
    Disposer()->Add(_click);
}

void PurchaseCompletedPanelPresenter::Initialize() {
    AddTo(_transactionProcessor->OnTransactionCompleted()->Subscribe(
              [this](const TransactionData& transaction) {
                  // Completed transactions from another source bring up no panel.
                  if (transaction.Source() == TransactionSource::IapPurchase)
                      EnqueueAndShowPanel(transaction.Payout());
              }),
          *Disposer());
}

void PurchaseCompletedPanelPresenter::EnqueueAndShowPanel(ItemList items) {
    // Queued first, so when the call below returns early because a showing is under way, the
    // purchase is still waiting.
    _queue.push_back(std::move(items));
    ShowPurchaseConfirmation();
}

void PurchaseCompletedPanelPresenter::ShowPurchaseConfirmation() {
    PurchaseCompletedPanelView& view = View();
    if (view.Visible() || _showing) return;
    // Set before the open call, so a purchase that arrives during it queues without starting a
    // second showing.
    _showing = true;
    PanelManagementService().CloseAllPanelsAndOpen<PurchaseCompletedPanelView>();
    std::vector<engine::rx::Observable<engine::rx::Unit>> clicks{view.ContinueButton().OnButtonClicked()};
    if (IButton* close = view.CloseButton()) clicks.push_back(close->OnButtonClicked());
    // First ends the merged stream after one click, so pressing both continue and close runs
    // DisplayRewards once. Without a close button the merge has a single source.
    _click->SetDisposable(
        engine::rx::First(engine::rx::Merge(std::move(clicks)))->Subscribe([this](const engine::rx::Unit&) {
            DisplayRewards().Forget();
        }));
}

engine::task::Task<> PurchaseCompletedPanelPresenter::DisplayRewards() {
    auto closing = CloseAsync();
    co_await closing;
    _showing = false;
    // The front entry is the purchase just shown. With A and B queued, the first close removes A
    // and shows B, and the second removes B and stops. The flag is cleared before this, or
    // ShowPurchaseConfirmation would return at once.
    if (!_queue.empty()) _queue.pop_front();
    if (!_queue.empty()) ShowPurchaseConfirmation();
}

ShopEnergyPanelPresenter::ShopEnergyPanelPresenter(
    const std::shared_ptr<engine::di::Container>& container, std::shared_ptr<IDisposer> disposer,
    std::shared_ptr<IRewardedAdButtonPresenterFactory> rewardedAdButtonPresenterFactory,
    std::shared_ptr<EnergyFacade> energyFacade)
    : PanelPresenter(container, std::move(disposer)),
      _rewardedAdButtonPresenterFactory(std::move(rewardedAdButtonPresenterFactory)),
      _energyFacade(std::move(energyFacade)) {
    if (!_rewardedAdButtonPresenterFactory || !_energyFacade)
        throw std::invalid_argument("ShopEnergyPanelPresenter: a dependency is missing");
}

void ShopEnergyPanelPresenter::InitializeView() {
    ShopEnergyPanelView& view = View();
    IDisposer& scope = *Disposer();
    AddTo(_energyFacade->SecondsLeftToRefill()->Subscribe(
              [&view](double seconds) { view.SetLivesTimeText(Formatter::LivesTimeLeft(seconds)); }),
          scope);
    AddTo(_energyFacade->CanRefillWithAd()->Subscribe(
              [&view](bool canRefill) { view.AdButton().SetVisible(canRefill); }),
          scope);
    CloseOnClick(*this, view, scope);
    AddTo(view.BuyButton().OnButtonClicked()->Subscribe([this](const engine::rx::Unit&) { OnBuyClicked(); }),
          scope);
    auto facade = _energyFacade;
    // Turns energy updates into changes of HasEnergy, minus the first value. If HasEnergy reads
    // false, false, true, DistinctUntilChanged passes false, true and Skip drops the false,
    // leaving the true that closes the panel. A first reading of true is dropped too, so it does
    // not close the panel by itself.
    auto hasEnergy =
        engine::rx::Skip(engine::rx::DistinctUntilChanged(engine::rx::Select(
                             _energyFacade->Energy(), [facade](int) { return facade->HasEnergy(); })),
                         1);
    AddTo(hasEnergy->Subscribe([this, &view](bool has) {
        if (has && view.Visible()) Close();
    }),
          scope);
    view.BuyButton().SetText(Formatter::Coins(_energyFacade->RefillCost(), false, true));
    _rewardedAdButtonPresenterFactory->Create(
        std::shared_ptr<IAdButton>(detail::Unowned(view.AdButton())), kAdPlacement, [this] { OnAdWatched(); },
        Disposer());
}

void ShopEnergyPanelPresenter::OnAdWatched() {
    _energyFacade->GiveAdRewardRefill();
    // Closed explicitly, because the HasEnergy subscription reacts to a change, and a refill that
    // starts with some energy left makes none.
    Close();
}

// Whether the coins suffice is read at the click. If not, nothing is bought and the shop opens;
// this panel is not closed here, but the HasEnergy subscription closes it if energy turns up while
// it is visible.
void ShopEnergyPanelPresenter::OnBuyClicked() {
    if (_energyFacade->CanRefillWithCoins()->Value()) {
        _energyFacade->PurchaseRefillWithCoins();
        Close();
    } else {
        PanelManagementService().OpenAndReturn<ShopPanelView>();
    }
}

}  // namespace qf
