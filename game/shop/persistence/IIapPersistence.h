#pragma once

#include <memory>
#include <string>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/time/DateTimeOffset.h"

namespace qf {

// The shop's saved bookkeeping: purchase counts, ad removal, the daily free-coins claims.
class IIapPersistence {
  public:
    virtual ~IIapPersistence() = default;
    // std::out_of_range for a store id the catalogue does not know; nothing is recorded then.
    virtual void AddPurchasedIap(const std::string& productId) = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<int> GetPurchasedAmount(int iapId) = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> NoAdsEnabled() const = 0;
    virtual const std::shared_ptr<engine::rx::ReactiveProperty<int>>& DailyRewardsCollected() = 0;
    virtual engine::time::DateTimeOffset LastDailyRewardCollectedLocal() const = 0;
    virtual bool TabViewed() const = 0;
    virtual void SetTabViewed(bool tabViewed) = 0;
    virtual int LastSessionToShowInterstitialOffer() const = 0;
    virtual void SetLastSessionToShowInterstitialOffer(int session) = 0;
    virtual void DailyRewardCollected() = 0;
};

}  // namespace qf
