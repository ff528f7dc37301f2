/*
 * Declares the shop's state and the builder that puts it on screen. The model owns one object per
 * catalogue entry and offers them as lists and by type, while the builder walks those lists to
 * spawn rows under a parent. Control runs through the expanded property: a caller sets it, the
 * model's subscription reacts, and the package models change their visibility. The lists are
 * filled in the constructor and not changed afterwards, so the model has to exist before the
 * builder spawns anything.
 */
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Handle.h"
#include "game/foundation/container/IViewPool.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/shop/catalogue/IapCatalogue.h"
#include "game/shop/packages/IIapPackageModel.h"
#include "game/shop/panels/ShopItemPresenters.h"

namespace qf {

// The lists are returned by reference and belong to the model, so a caller that keeps such a
// reference must not outlive it.
class IShopModel {
  public:
    virtual ~IShopModel() = default;
    // True: every available package; false: the minimised selection.
    virtual const std::shared_ptr<engine::rx::ReactiveProperty<bool>>& Expanded() const = 0;
    virtual const std::vector<std::shared_ptr<ICoinIapPackageModel>>& CoinIapPackages() const = 0;
    virtual const std::vector<std::shared_ptr<IBundleIapPackageModel>>& BundleIapPackages() const = 0;
    virtual const std::vector<std::shared_ptr<IProgressionOfferModel>>& ProgressionOfferPackages() const = 0;
    virtual const std::vector<std::shared_ptr<IGenericOfferModel>>& OtherOffers() const = 0;
    // Holds offers but no coin packages. A type without offers has no key, so look it up with find
    // and not with at.
    virtual const std::map<IapType, std::vector<std::shared_ptr<IOfferPackageModel>>>& OffersByType()
        const = 0;
};

// One package model per catalogue entry for the savegame context, and which of them the list
// shows.
class ShopModel : public IShopModel {
  public:
    using Interfaces = std::tuple<IShopModel>;

    // std::out_of_range for an other offer that is not a match-bar extension.
    ShopModel(std::shared_ptr<IIapCatalogue> catalogue,
              std::shared_ptr<ICoinIapPackageModelFactory> coinFactory,
              std::shared_ptr<IBundleIapPackageModelFactory> bundleFactory,
              std::shared_ptr<IProgressionOfferModelFactory> progressionFactory,
              std::shared_ptr<IGenericOfferModelFactory> genericFactory, std::shared_ptr<IDisposer> disposer);

    // Hands out the writable property itself: setting it is how the shop is expanded or minimised,
    // and the model's own subscription does the rest.
    const std::shared_ptr<engine::rx::ReactiveProperty<bool>>& Expanded() const override { return _expanded; }
    const std::vector<std::shared_ptr<ICoinIapPackageModel>>& CoinIapPackages() const override {
        return _coins;
    }
    const std::vector<std::shared_ptr<IBundleIapPackageModel>>& BundleIapPackages() const override {
        return _bundles;
    }
    const std::vector<std::shared_ptr<IProgressionOfferModel>>& ProgressionOfferPackages() const override {
        return _progression;
    }
    const std::vector<std::shared_ptr<IGenericOfferModel>>& OtherOffers() const override { return _others; }
    const std::map<IapType, std::vector<std::shared_ptr<IOfferPackageModel>>>& OffersByType() const override {
        return _offersByType;
    }

  private:
    // Applies the visibility rule to coins and offers. The constructor's subscription calls it; it
    // keeps no state of its own and can run again at any time.
    void SetupShopItemsVisibility(bool shopIsExpanded);

    // Starts expanded, so the first visibility pass shows every coin package and every available
    // offer.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _expanded =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
    // This list and the three below keep the order of the catalogue, which is also the order of
    // the rows within each group.
    std::vector<std::shared_ptr<ICoinIapPackageModel>> _coins;
    std::vector<std::shared_ptr<IBundleIapPackageModel>> _bundles;
    std::vector<std::shared_ptr<IProgressionOfferModel>> _progression;
    std::vector<std::shared_ptr<IGenericOfferModel>> _others;
    // The same objects as in the four lists above, coins first. The constructor goes through it to
    // watch the availability of all packages at once.
    std::vector<std::shared_ptr<IIapPackageModel>> _allPackages;
    // Highest priority first, equal priorities in catalogue order. It sets the order in which
    // offers are switched on or off, not the order of the rows.
    std::vector<std::shared_ptr<IOfferPackageModel>> _offersByPriority;
    // Shares its models with the lists above, so a change to a model is seen through either way of
    // reaching it.
    std::map<IapType, std::vector<std::shared_ptr<IOfferPackageModel>>> _offersByType;
};

// SpawnShop is the offers followed by the coins; the two parts can also be spawned alone. Rows are
// appended and nothing is cleared first, so a second call with the same parent adds a second set.
// The disposer is the scope handed to the pools and presenters, and it must not be null, as it is
// dereferenced.
class IShopBuilder {
  public:
    using Parent = engine::scene::Handle<engine::scene::Transform>;
    virtual ~IShopBuilder() = default;
    virtual void SpawnShop(const Parent& parent, const std::shared_ptr<IDisposer>& disposer) = 0;
    virtual void SpawnCoins(const Parent& parent, const std::shared_ptr<IDisposer>& disposer) = 0;
    // Throws std::out_of_range when the model has no match-bar extension offer.
    virtual void SpawnOffers(const Parent& parent, const std::shared_ptr<IDisposer>& disposer) = 0;
};

// Fills the shop list, top to bottom: the match-bar extension offer, the progression offers, the
// bundles, the coin packages.
class ShopBuilder : public IShopBuilder {
  public:
    using Interfaces = std::tuple<IShopBuilder>;

    // Throws std::invalid_argument when any of the dependencies is null.
    ShopBuilder(std::shared_ptr<IViewPool<ShopBundleIapPackageView>> bundleViewPool,
                std::shared_ptr<IViewPool<ShopCoinIapPackageView>> coinViewPool,
                std::shared_ptr<IShopModel> shopModel,
                std::shared_ptr<IShopCoinIapPackagePresenterFactory> coinPresenterFactory,
                std::shared_ptr<IShopBundleIapPackagePresenterFactory> bundlePresenterFactory,
                std::shared_ptr<IShopProgressionOfferPresenterFactory> progressionPresenterFactory,
                std::shared_ptr<IShopMatchBarExtensionIapPackagePresenterFactory> matchBarPresenterFactory);

    void SpawnShop(const Parent& parent, const std::shared_ptr<IDisposer>& disposer) override;
    void SpawnCoins(const Parent& parent, const std::shared_ptr<IDisposer>& disposer) override;
    void SpawnOffers(const Parent& parent, const std::shared_ptr<IDisposer>& disposer) override;

  private:
    // Takes the disposer by reference because the pool wants it that way; the presenter factories
    // get the shared pointer.
    std::shared_ptr<ShopBundleIapPackageView> SpawnBundleView(const Parent& parent, IDisposer& disposer);

    // One pool serves the match-bar, progression and bundle rows alike, as they share a view type.
    std::shared_ptr<IViewPool<ShopBundleIapPackageView>> _bundleViewPool;
    std::shared_ptr<IViewPool<ShopCoinIapPackageView>> _coinViewPool;
    std::shared_ptr<IShopModel> _shopModel;
    std::shared_ptr<IShopCoinIapPackagePresenterFactory> _coinPresenterFactory;
    std::shared_ptr<IShopBundleIapPackagePresenterFactory> _bundlePresenterFactory;
    std::shared_ptr<IShopProgressionOfferPresenterFactory> _progressionPresenterFactory;
    std::shared_ptr<IShopMatchBarExtensionIapPackagePresenterFactory> _matchBarPresenterFactory;
};

}  // namespace qf
