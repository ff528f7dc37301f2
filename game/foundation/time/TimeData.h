#pragma once

#include "engine/time/DateTimeOffset.h"
#include "game/foundation/time/TimeType.h"

namespace qf {

// What one clock tick delivers: the instant of the tick and its delta for each time type.
struct TimeData {
    engine::time::DateTimeOffset UtcNow;
    float RealtimeSinceStartup = 0.0f;
    float DeltaTime = 0.0f;
    float UnscaledDeltaTime = 0.0f;
    float RealDeltaTime = 0.0f;

    // Throws std::out_of_range naming "timeType" for a value that is none of the three kinds.
    float GetDeltaTime(TimeType timeType) const;
};

}  // namespace qf
