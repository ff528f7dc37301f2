#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

// A window of real time in which a level costs the discounted price and lives show as infinite.
class IDiscountedEnergyModel {
  public:
    virtual ~IDiscountedEnergyModel() = default;

    // Fills lives and starts the window, or extends the running one.
    virtual void AddSeconds(long long seconds) = 0;
    // True while the window's remaining time is above 0.
    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsActive() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<double> SecondsLeft() const = 0;
};

class ICheatDiscountedEnergyModel {
  public:
    virtual ~ICheatDiscountedEnergyModel() = default;
    virtual bool DiscountedEnergyEnabled() const = 0;
    virtual void SetDiscountedEnergyEnabled(bool enabled) = 0;
};

}  // namespace qf
