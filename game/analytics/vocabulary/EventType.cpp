/*
 * Turns an EventType into the analytics backend's event name or the attribution service's token.
 * Each switch returns from every case and has no default, so the throw after it is reached only
 * when the number behind the enum matches no enumerator, as with 7 or 8. A new enumerator needs a
 * case in both switches, or converting it throws.
 */
#include "game/analytics/vocabulary/EventType.h"

#include <stdexcept>

#include "game/analytics/vocabulary/AnalyticsConstants.h"

namespace qf::EventTypeExtensions {

namespace {

// The attribute lets both converters end with this call and no return after it. A value of 7 gives
// the message "param: 7 is no event type".
[[noreturn]] void ThrowOutOfRange(EventType type) {
    throw std::out_of_range("param: " + std::to_string(static_cast<int>(type)) + " is no event type");
}

}  // namespace

std::string ToFirebaseEvent(EventType type) {
    switch (type) {
        case EventType::LevelEnd:
            return engine::services::AnalyticsNames::EventLevelEnd;
        case EventType::LevelFail:
            return FirebaseEvents::LevelFail;
        case EventType::PowerUpUsage:
            return FirebaseEvents::PowerUpUsage;
        case EventType::SessionStart:
            return FirebaseEvents::SessionStart;
        case EventType::EventLevelStart:
            return engine::services::AnalyticsNames::EventLevelStart;
        case EventType::LevelQuit:
            return FirebaseEvents::LevelQuit;
        case EventType::AdWatched:
            return FirebaseEvents::AdWatched;
        case EventType::EconomyTransaction:
            return FirebaseEvents::EconomyTransaction;
        case EventType::StartUpLoadingTime:
            return FirebaseEvents::StartUpLoadingTime;
        case EventType::UiInteraction:
            return FirebaseEvents::UiInteraction;
    }
    ThrowOutOfRange(type);
}

std::string ToAdjustEvent(EventType type) {
    switch (type) {
        case EventType::LevelEnd:
            return AdjustEvents::LevelEnd;
        case EventType::LevelFail:
            return AdjustEvents::LevelFail;
        case EventType::EventLevelStart:
            return AdjustEvents::LevelStart;
        case EventType::LevelQuit:
            return AdjustEvents::LevelQuit;
        case EventType::AdWatched:
            return AdjustEvents::AdWatched;
        // These are known events without a token, so they yield an empty string where an unknown
        // number would throw.
        case EventType::PowerUpUsage:
        case EventType::SessionStart:
        case EventType::EconomyTransaction:
        case EventType::StartUpLoadingTime:
        case EventType::UiInteraction:
            return "";
    }
    ThrowOutOfRange(type);
}

}  // namespace qf::EventTypeExtensions
