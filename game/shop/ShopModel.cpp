/*
 * Turns the shop catalogue into package models, decides which of them are shown, and builds the
 * rows of the shop list. ShopModel creates its models once, in the constructor, then reruns the
 * visibility rule when the expanded flag or the availability of a package changes. ShopBuilder
 * reads those models through IShopModel and pairs each row it spawns with a presenter. The two
 * meet in the package models: ShopModel sets their visibility, and the presenters that ShopBuilder
 * creates are given the same objects.
 */
#include "game/shop/ShopModel.h"

#include <algorithm>
#include <stdexcept>

#include "engine/rx/CombineLatest.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/shop/panels/ShopViews.h"

namespace qf {

ShopModel::ShopModel(std::shared_ptr<IIapCatalogue> catalogue,
                     std::shared_ptr<ICoinIapPackageModelFactory> coinFactory,
                     std::shared_ptr<IBundleIapPackageModelFactory> bundleFactory,
                     std::shared_ptr<IProgressionOfferModelFactory> progressionFactory,
                     std::shared_ptr<IGenericOfferModelFactory> genericFactory,
                     std::shared_ptr<IDisposer> disposer) {
    // Checked before the first use, because the loops below call through the catalogue and the
    // factories straight away.
    if (!catalogue || !coinFactory || !bundleFactory || !progressionFactory || !genericFactory || !disposer)
        throw std::invalid_argument("ShopModel: a dependency is missing");
    for (const auto& definition : catalogue->CoinPackages())
        _coins.push_back(coinFactory->Create(definition));
    for (const auto& definition : catalogue->BundleOffers())
        _bundles.push_back(bundleFactory->Create(definition));
    for (const auto& definition : catalogue->ProgressionOffers())
        _progression.push_back(progressionFactory->Create(definition));
    for (const auto& definition : catalogue->OtherOffers()) {
        // ShopBuilder makes rows from the coins, bundles, progression offers and the match-bar
        // type alone, so an other offer of a different type would get a model but no row. It is
        // refused here instead.
        if (definition->IapType() != IapType::PermanentMatchBarExtension)
            throw std::out_of_range("The other offer " + std::to_string(definition->Id()) +
                                    " is no match-bar extension offer");
        _others.push_back(genericFactory->Create(definition));
    }

    // Gathers the three offer kinds under their common base. Coins go into _allPackages but not
    // into this list, so they take no part in the priority order or the lookup by type.
    std::vector<std::shared_ptr<IOfferPackageModel>> offers;
    _allPackages.insert(_allPackages.end(), _coins.begin(), _coins.end());
    offers.insert(offers.end(), _bundles.begin(), _bundles.end());
    offers.insert(offers.end(), _progression.begin(), _progression.end());
    offers.insert(offers.end(), _others.begin(), _others.end());
    _allPackages.insert(_allPackages.end(), offers.begin(), offers.end());
    _offersByPriority = offers;
    // Highest priority first. The sort is stable, so equal priorities keep their order: 5, 9, 5
    // becomes 9, 5, 5 with the two fives as they stood.
    std::stable_sort(_offersByPriority.begin(), _offersByPriority.end(),
                     [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
    // Filled from the unsorted list, so within a type the offers stand as bundles, progression
    // offers, others, and not by priority. The key is the type written in the definition,
    // whichever catalogue list it came from.
    for (const auto& offer : offers) _offersByType[offer->BaseDefinition().IapType()].push_back(offer);

    // Coins are watched here too, although SetupShopItemsVisibility does not ask for their
    // availability.
    std::vector<engine::rx::Observable<bool>> availability;
    for (const auto& package : _allPackages) availability.push_back(package->AvailableForPurchase());
    auto anyAvailabilityChange = engine::rx::CombineLatest(std::move(availability));
    // The availability values are dropped on purpose: they serve as a trigger, and
    // SetupShopItemsVisibility reads each offer's current value itself. The callback holds a bare
    // this, so the subscription is tied to the disposer and must not outlive the model.
    AddTo(engine::rx::CombineLatest(_expanded, anyAvailabilityChange,
                                    [](bool expanded, const std::vector<bool>&) { return expanded; })
              ->Subscribe([this](bool expanded) { SetupShopItemsVisibility(expanded); }),
          *disposer);
}

void ShopModel::SetupShopItemsVisibility(bool shopIsExpanded) {
    // A coin package ignores availability here. In the minimised shop it stays visible if its
    // definition says so; in the expanded shop every coin package is visible.
    for (const auto& coin : _coins)
        coin->SetVisibleInShop(shopIsExpanded || coin->Definition().VisibleInMinimizedShop());
    for (const auto& offer : _offersByPriority) {
        // An offer that is not available keeps the visibility it had. When it becomes available,
        // the subscription in the constructor runs this method again and the offer then follows
        // the expanded flag.
        if (offer->AvailableForPurchase()->Value()) offer->SetVisibleInShop(shopIsExpanded);
    }
}

ShopBuilder::ShopBuilder(
    std::shared_ptr<IViewPool<ShopBundleIapPackageView>> bundleViewPool,
    std::shared_ptr<IViewPool<ShopCoinIapPackageView>> coinViewPool, std::shared_ptr<IShopModel> shopModel,
    std::shared_ptr<IShopCoinIapPackagePresenterFactory> coinPresenterFactory,
    std::shared_ptr<IShopBundleIapPackagePresenterFactory> bundlePresenterFactory,
    std::shared_ptr<IShopProgressionOfferPresenterFactory> progressionPresenterFactory,
    std::shared_ptr<IShopMatchBarExtensionIapPackagePresenterFactory> matchBarPresenterFactory)
    : _bundleViewPool(std::move(bundleViewPool)),
      _coinViewPool(std::move(coinViewPool)),
      _shopModel(std::move(shopModel)),
      _coinPresenterFactory(std::move(coinPresenterFactory)),
      _bundlePresenterFactory(std::move(bundlePresenterFactory)),
      _progressionPresenterFactory(std::move(progressionPresenterFactory)),
      _matchBarPresenterFactory(std::move(matchBarPresenterFactory)) {
    // Tests the members, since the parameters have been moved from by now and would be null.
    if (!_bundleViewPool || !_coinViewPool || !_shopModel || !_coinPresenterFactory ||
        !_bundlePresenterFactory || !_progressionPresenterFactory || !_matchBarPresenterFactory)
        throw std::invalid_argument("ShopBuilder: a dependency is missing");
}

// The order of the two calls is the order on screen: each spawned view is moved to the end of the
// parent, so the coins land below the offers.
void ShopBuilder::SpawnShop(const Parent& parent, const std::shared_ptr<IDisposer>& disposer) {
    SpawnOffers(parent, disposer);
    SpawnCoins(parent, disposer);
}

// Spawns one row for any kind of offer; the presenter created by the caller makes it a match-bar,
// progression or bundle row. Moving the view to the last sibling puts rows in spawn order,
// whatever place a pooled view held before.
std::shared_ptr<ShopBundleIapPackageView> ShopBuilder::SpawnBundleView(const Parent& parent,
                                                                       IDisposer& disposer) {
    auto view = _bundleViewPool->Spawn(disposer, parent, false);
    view->GetTransform().SetAsLastSibling();
    return detail::Unowned(*view);
}

void ShopBuilder::SpawnOffers(const Parent& parent, const std::shared_ptr<IDisposer>& disposer) {
    const auto& byType = _shopModel->OffersByType();
    const auto matchBar = byType.find(IapType::PermanentMatchBarExtension);
    // Looked up with find, because a type without offers has no entry in the map. The check comes
    // before the first spawn, so a failure leaves no half-built offer rows behind.
    if (matchBar == byType.end() || matchBar->second.empty())
        throw std::out_of_range("The shop has no match-bar extension offer");
    // One match-bar row is made, for the first offer of that type; further ones in the list get no
    // row.
    _matchBarPresenterFactory->Create(disposer, SpawnBundleView(parent, *disposer), matchBar->second.front());
    for (const auto& offer : _shopModel->ProgressionOfferPackages())
        _progressionPresenterFactory->Create(disposer, SpawnBundleView(parent, *disposer), offer);
    for (const auto& bundle : _shopModel->BundleIapPackages())
        _bundlePresenterFactory->Create(disposer, SpawnBundleView(parent, *disposer), bundle);
}

void ShopBuilder::SpawnCoins(const Parent& parent, const std::shared_ptr<IDisposer>& disposer) {
    for (const auto& coin : _shopModel->CoinIapPackages()) {
        // Coins have their own view type and pool, so the two steps of SpawnBundleView are
        // repeated here for that type.
        auto view = _coinViewPool->Spawn(*disposer, parent, false);
        view->GetTransform().SetAsLastSibling();
        _coinPresenterFactory->Create(disposer, detail::Unowned(*view), coin);
    }
}

}  // namespace qf
