#pragma once

#include <memory>

#include "engine/time/DateTimeOffset.h"

namespace qf {

// Lives and the times their refills count from.
struct EnergySavegame {
    int CurrentAmount = 0;
    int AdRefillsPerformed = 0;
    engine::time::DateTimeOffset RefillStartedUtc;
    engine::time::DateTimeOffset DiscountedEnergyFinishUtc;
    // Device-local, because the ad-refill count resets at local midnight.
    engine::time::DateTimeOffset AdRefillPerformedTimeLocal;

    static std::shared_ptr<EnergySavegame> Create(int amount);

    // The minimum date as a device-local reading: east of UTC the same instant at the local
    // offset; west of UTC the clock stays at the minimum and carries the local offset.
    static engine::time::DateTimeOffset MinimumLocalTime();
};

}  // namespace qf
