/*
 * Finds the configured texts of a notification type and picks one of them, throwing
 * std::out_of_range in both failing cases, which lets the scheduler skip just that type.
 */
#include "game/services/notifications/PushNotificationConfig.h"

#include <algorithm>
#include <stdexcept>

#include "game/foundation/extensions/EnumerableExtensions.h"

namespace qf {

PushNotificationTextVariant PushNotificationConfig::GetNotificationContent(PushNotificationType type) const {
    const auto& entries = _fields.PushNotifications;
    // The first matching entry wins; the texts of a later entry with the same type are not used.
    const auto entry =
        std::find_if(entries.begin(), entries.end(),
                     [type](const NotificationContent& content) { return content.Type == type; });
    if (entry == entries.end())
        throw std::out_of_range(std::string("No notification content for ") + ToString(type));
    // Must come before front(), which is undefined on an empty vector.
    if (entry->TextVariants.empty())
        throw std::out_of_range(std::string("The notification content for ") + ToString(type) +
                                " has no texts");
    return EnumerableExtensions::Shuffle(entry->TextVariants).front();
}

}  // namespace qf
