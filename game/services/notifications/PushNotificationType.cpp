/*
 * Translates notification types to names for messages and stored numbers back to types.
 */
#include "game/services/notifications/PushNotificationType.h"

namespace qf {

const char* ToString(PushNotificationType type) {
    switch (type) {
        case PushNotificationType::Test:
            return "Test";
        case PushNotificationType::Inactive1d:
            return "Inactive1d";
        case PushNotificationType::Inactive3d:
            return "Inactive3d";
        case PushNotificationType::Inactive7d:
            return "Inactive7d";
        case PushNotificationType::LivesRefilled:
            return "LivesRefilled";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Unknown";
}

std::optional<PushNotificationType> PushNotificationTypeFromValue(int value) {
    // A new enumerator must be added to this list too; otherwise its stored number gives nullopt,
    // and the storage then drops the whole list on reading.
    for (auto type :
         {PushNotificationType::Test, PushNotificationType::Inactive1d, PushNotificationType::Inactive3d,
          PushNotificationType::Inactive7d, PushNotificationType::LivesRefilled}) {
        if (static_cast<int>(type) == value) return type;
    }
    return std::nullopt;
}

}  // namespace qf
