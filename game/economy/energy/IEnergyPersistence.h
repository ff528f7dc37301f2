#pragma once

#include <memory>

#include "engine/rx/ReactiveProperty.h"
#include "engine/time/DateTimeOffset.h"

namespace qf {

// The saved energy record as the energy models see it: the two counters live, the times plain.
class IEnergyPersistence {
  public:
    virtual ~IEnergyPersistence() = default;

    virtual engine::time::DateTimeOffset RefillStartedUtc() const = 0;
    virtual void SetRefillStartedUtc(engine::time::DateTimeOffset value) = 0;
    virtual const std::shared_ptr<engine::rx::ReactiveProperty<int>>& CurrentAmount() const = 0;
    virtual engine::time::DateTimeOffset DiscountedEnergyFinishUtc() const = 0;
    virtual void SetDiscountedEnergyFinishUtc(engine::time::DateTimeOffset value) = 0;
    virtual engine::time::DateTimeOffset AdRefillPerformedTimeLocal() const = 0;
    virtual void SetAdRefillPerformedTimeLocal(engine::time::DateTimeOffset value) = 0;
    virtual const std::shared_ptr<engine::rx::ReactiveProperty<int>>& AdRefillsPerformed() const = 0;
};

}  // namespace qf
