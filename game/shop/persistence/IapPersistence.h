/*
 * Serves the shop's bookkeeping from an IapSavegame record. Purchase counts, ad removal and the
 * daily-claim count go through property objects that live as long as this one, while the last
 * claim date and the interstitial session are read straight from the record.
 */
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "game/foundation/reactive/ReactivePropertyWrapper.h"
#include "game/foundation/time/ILocalTimeZone.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/persistence/savegame/records/IapSavegame.h"
#include "game/shop/catalogue/IapCatalogue.h"
#include "game/shop/persistence/IIapPersistence.h"

namespace qf {

class IapPersistence : public IIapPersistence {
  public:
    using Interfaces = std::tuple<IIapPersistence>;

    IapPersistence(std::shared_ptr<IapSavegame> savegame, std::shared_ptr<IIapCatalogue> catalogue,
                   std::shared_ptr<ITimeProvider> timeProvider,
                   std::shared_ptr<ILocalTimeZone> localTimeZone);

    void AddPurchasedIap(const std::string& productId) override;
    engine::rx::ReadOnlyReactiveProperty<int> GetPurchasedAmount(int iapId) override;
    engine::rx::ReadOnlyReactiveProperty<bool> NoAdsEnabled() const override { return _noAdsView; }
    // Gives out the writable property itself, unlike NoAdsEnabled, which returns a read-only view.
    const std::shared_ptr<engine::rx::ReactiveProperty<int>>& DailyRewardsCollected() override {
        return _dailyRewardsCollected;
    }
    engine::time::DateTimeOffset LastDailyRewardCollectedLocal() const override {
        return _savegame->LastDailyRewardCollected;
    }
    bool TabViewed() const override { return _tabViewed; }
    void SetTabViewed(bool tabViewed) override { _tabViewed = tabViewed; }
    int LastSessionToShowInterstitialOffer() const override {
        return _savegame->LastSessionToShowInterstitialOffer;
    }
    void SetLastSessionToShowInterstitialOffer(int session) override {
        _savegame->LastSessionToShowInterstitialOffer = session;
    }
    void DailyRewardCollected() override;

  private:
    // May add to _counts, which is why GetPurchasedAmount is not const.
    ReactivePropertyWrapper<int>& Count(int iapId);

    std::shared_ptr<IapSavegame> _savegame;
    std::shared_ptr<IIapCatalogue> _catalogue;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<ILocalTimeZone> _localTimeZone;
    // Filled on first use and never trimmed. A count changed directly in the savegame map
    // afterwards is not seen by the property cached here.
    std::map<int, std::shared_ptr<ReactivePropertyWrapper<int>>> _counts;
    std::shared_ptr<ReactivePropertyWrapper<bool>> _noAdsEnabled;
    engine::rx::ReadOnlyReactiveProperty<bool> _noAdsView;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _dailyRewardsCollected;
    // Not part of the savegame record, so it is false again in every new instance.
    bool _tabViewed = false;
};

}  // namespace qf
