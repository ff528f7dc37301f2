/*
 * Picks the delta of a tick that matches a time type.
 */
#include "game/foundation/time/TimeData.h"

#include <stdexcept>

namespace qf {

float TimeData::GetDeltaTime(TimeType timeType) const {
    switch (timeType) {
        case TimeType::Scaled:
            return DeltaTime;
        case TimeType::Unscaled:
            return UnscaledDeltaTime;
        case TimeType::Real:
            return RealDeltaTime;
    }
    // Kept outside the switch, which has no default, so compilers can warn about an unhandled
    // enumerator.
    throw std::out_of_range("timeType");
}

}  // namespace qf
