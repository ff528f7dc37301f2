#pragma once

#include <string>

namespace qf {

// The analytics events of the game; the numbers are kept, so 7 and 8 stay unused.
enum class EventType : int {
    LevelEnd = 0,
    LevelFail = 1,
    PowerUpUsage = 2,
    SessionStart = 3,
    EventLevelStart = 4,
    LevelQuit = 5,
    AdWatched = 6,
    EconomyTransaction = 9,
    StartUpLoadingTime = 10,
    UiInteraction = 11,
};

namespace EventTypeExtensions {
// The analytics backend's event name. Throws std::out_of_range naming "param" for any other value.
std::string ToFirebaseEvent(EventType type);
// The attribution token, empty for a type the attribution service does not receive. Throws
// std::out_of_range naming "param" for any other value.
std::string ToAdjustEvent(EventType type);
}  // namespace EventTypeExtensions

}  // namespace qf
