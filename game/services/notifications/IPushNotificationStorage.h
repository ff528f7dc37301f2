#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/notifications/PushNotificationType.h"

namespace qf {

// Which platform notification id belongs to which type, kept across app starts.
class IPushNotificationStorage {
  public:
    virtual ~IPushNotificationStorage() = default;

    virtual void RegisterNotification(const PushNotification& notification,
                                      std::string_view notificationId) = 0;
    virtual void ClearNotification(PushNotificationType type) = 0;
    // Empty when the type has none.
    virtual std::string GetCachedNotificationId(PushNotificationType type) const = 0;
    virtual std::optional<engine::time::DateTimeOffset> GetCachedNotificationFireTime(
        PushNotificationType type) const = 0;
    virtual const std::map<PushNotificationType, ScheduledPushNotificationData>& ScheduledNotifications()
        const = 0;
};

}  // namespace qf
