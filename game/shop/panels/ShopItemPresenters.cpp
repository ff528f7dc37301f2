/*
 * Fills shop item views from package models and wires the two together, with the work done inside
 * the constructors. A presenter checks its pointers, writes the fixed parts such as the name, coin
 * text or banner, and hands view and model to BindCommon for the live parts. The bundle and
 * progression presenters share BindBundleItem and differ in the timer. The subscriptions go into
 * the given disposer and capture the shared pointers they need, so none of them refers back to the
 * presenter object.
 */
#include "game/shop/panels/ShopItemPresenters.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/shop/panels/ShopViews.h"
#include "game/ui/formatting/Formatter.h"
#include "game/ui/formatting/LocalizedTerms.h"

namespace qf {

namespace {

// The live part of an item: a buy click goes to the model, while price and visibility flow from
// the model to the view. Capturing the shared pointers by value keeps view and model alive for as
// long as the subscriptions hold them. The view type is a template parameter, so the coin and the
// bundle view both fit as long as they offer these calls.
template <class TView>
void BindCommon(IDisposer& disposer, const std::shared_ptr<TView>& view,
                const std::shared_ptr<IIapPackageModel>& model) {
    AddTo(view->BuyButton().OnButtonClicked()->Subscribe(
              [model](const engine::rx::Unit&) { model->InitiatePurchase(); }),
          disposer);
    AddTo(model->PriceString()->Subscribe(
              [view](const std::string& price) { view->BuyButton().SetText(price); }),
          disposer);
    AddTo(model->Visible()->Subscribe([view](bool visible) { view->SetVisible(visible); }), disposer);
    AddTo(model->RemoveAdsVisible()->Subscribe([view](bool visible) { view->SetRemoveAdsVisible(visible); }),
          disposer);
}

void SetCoinText(ShopBundleIapPackageView& view, const IapDefinitionData& definition,
                 const IItemCatalog& catalog) {
    // A bundle that pays no coins leaves the coin text untouched.
    if (const auto coins = CoinPayout(definition, catalog))
        view.SetCoinAmount(Formatter::Coins(*coins, true, false));
}

void SetBanner(ShopBundleIapPackageView& view, BundleOfferBannerType banner) {
    // The banner object may be null; then just the switching is skipped, and the text is still
    // sent for Popular and BestValue. None hides the object and leaves its text as it was.
    if (auto* object = view.Banner()) object->SetActive(banner != BundleOfferBannerType::None);
    if (banner == BundleOfferBannerType::Popular) view.SetBannerText(LocalizedTerms::offer_banner_popular());
    if (banner == BundleOfferBannerType::BestValue)
        view.SetBannerText(LocalizedTerms::offer_banner_best_value());
}

// Throws std::invalid_argument with the parameter's name, so a missing dependency stops
// construction before anything is subscribed.
template <class T>
void Require(const std::shared_ptr<T>& value, const char* name) {
    if (!value) throw std::invalid_argument(name);
}

}  // namespace

std::optional<int> CoinPayout(const IapDefinitionData& definition, const IItemCatalog& itemCatalog) {
    // Stays empty until the first currency payout, which tells "no coins" apart from a sum of
    // zero. Currency payouts of 500 and 100 give 600; a package without a currency payout gives
    // nullopt.
    std::optional<int> coins;
    for (const ItemDto& payout : *definition.Payouts()) {
        if (itemCatalog.GetItem(payout.Id()).GetItem().GetItemType() == ItemType::Currencies)
            coins = coins.value_or(0) + payout.Amount();
    }
    return coins;
}

ShopCoinIapPackagePresenter::ShopCoinIapPackagePresenter(std::shared_ptr<IDisposer> disposer,
                                                         std::shared_ptr<ShopCoinIapPackageView> view,
                                                         std::shared_ptr<ICoinIapPackageModel> model,
                                                         std::shared_ptr<IItemCatalog> itemCatalog) {
    Require(disposer, "disposer");
    Require(view, "view");
    Require(model, "model");
    Require(itemCatalog, "itemCatalog");
    if (const auto coins = CoinPayout(model->Definition(), *itemCatalog))
        view->SetCoinAmount(Formatter::Coins(*coins, true, false));
    BindCommon(*disposer, view, model);
}

namespace {

// The bundle item's binding, which the progression offer's item shares with its timer shown.
void BindBundleItem(const std::shared_ptr<IDisposer>& disposer,
                    const std::shared_ptr<ShopBundleIapPackageView>& view,
                    const std::shared_ptr<IOfferPackageModel>& model,
                    const BundleOfferDefinitionData& definition,
                    const std::shared_ptr<IItemCatalog>& itemCatalog, bool timerVisible) {
    Require(disposer, "disposer");
    Require(view, "view");
    Require(model, "model");
    Require(itemCatalog, "itemCatalog");
    SetCoinText(*view, definition, *itemCatalog);
    view->SetName(definition.LocalizedName());
    SetBanner(*view, definition.BannerType());
    view->SetTimerVisible(timerVisible);
    BindCommon(*disposer, view, model);
    // Called for other types too, so the group is switched off for them and not left in its
    // earlier state.
    view->SetMatchBarGrpVisible(definition.IapType() == IapType::PermanentMatchBarExtension);
}

}  // namespace

ShopBundleIapPackagePresenter::ShopBundleIapPackagePresenter(std::shared_ptr<IDisposer> disposer,
                                                             std::shared_ptr<ShopBundleIapPackageView> view,
                                                             std::shared_ptr<IBundleIapPackageModel> model,
                                                             std::shared_ptr<IItemCatalog> itemCatalog) {
    // BindBundleItem tests the model as well, but model->Definition() is evaluated for the call
    // before its body runs, so the null check has to come first here.
    Require(model, "model");
    BindBundleItem(disposer, view, model, model->Definition(), itemCatalog, false);
}

ShopMatchBarExtensionIapPackagePresenter::ShopMatchBarExtensionIapPackagePresenter(
    std::shared_ptr<IDisposer> disposer, std::shared_ptr<ShopBundleIapPackageView> view,
    std::shared_ptr<IOfferPackageModel> model) {
    Require(disposer, "disposer");
    Require(view, "view");
    Require(model, "model");
    // The base definition is enough: just the name and the type are read, and with no item catalog
    // there is no coin text to work out.
    const auto& definition = model->BaseDefinition();
    view->SetName(definition.LocalizedName());
    view->SetBannerVisible(false);
    view->SetTimerVisible(false);
    BindCommon(*disposer, view, model);
    view->SetMatchBarGrpVisible(definition.IapType() == IapType::PermanentMatchBarExtension);
}

ShopProgressionOfferPresenter::ShopProgressionOfferPresenter(std::shared_ptr<IDisposer> disposer,
                                                             std::shared_ptr<ShopBundleIapPackageView> view,
                                                             std::shared_ptr<IProgressionOfferModel> model,
                                                             std::shared_ptr<IItemCatalog> itemCatalog) {
    Require(model, "model");
    BindBundleItem(disposer, view, model, model->Definition(), itemCatalog, true);
    // Read once and copied into the callback as the upper bound. With a duration of 86400 seconds,
    // a countdown of 90000 is shown as 86400 and one of -5 as 0. std::clamp needs this bound to be
    // zero or more.
    const double duration = model->Duration().TotalSeconds();
    AddTo(model->SecondsLeft()->Subscribe([view, duration](double secondsLeft) {
        // Within the offer's one day whatever the countdown says.
        view->SetTimerText(Formatter::EndsIn(std::clamp(secondsLeft, 0.0, duration)));
    }),
          *disposer);
}

}  // namespace qf
