#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

// The two paid refills of lives: a rewarded ad a few times per local day, or coins.
class IEnergyRefillModel {
  public:
    virtual ~IEnergyRefillModel() = default;

    // Until the ad-refill count resets at local midnight; 0 while nothing is counted.
    virtual engine::rx::ReadOnlyReactiveProperty<double> SecondsLeftToAdRefillCooldownReset() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<int> AdRefillsDoneToday() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> CanRefillWithAd() const = 0;
    // True while the refill price can be paid and lives are not full.
    virtual engine::rx::ReadOnlyReactiveProperty<bool> CanRefillWithCoins() const = 0;
    virtual int RefillCost() const = 0;
    // After a rewarded ad for lives ended with success: granted even beyond the cap, with an error.
    virtual void GiveAdRewardRefill() = 0;
    virtual void PurchaseRefillWithCoins() = 0;
};

}  // namespace qf
