#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "game/foundation/logging/ILogger.h"
#include "game/services/notifications/IPushNotificationStorage.h"

namespace qf {

// The scheduled notifications, stored as a JSON array under one device preference and flushed to
// disk at every change (they must survive a crash: the ids are the only way to cancel them).
class PushNotificationStorage : public IPushNotificationStorage {
  public:
    using Interfaces = std::tuple<IPushNotificationStorage>;

    static constexpr const char* KNotificationCachePrefKey = "PushNotifications.ScheduledNotifcations";

    // Reads the preference of engine::device::PreferenceStore::Instance(). A stored text that is not
    // the array this class writes is logged and read as an empty list.
    explicit PushNotificationStorage(std::shared_ptr<ILogger> logger);

    void RegisterNotification(const PushNotification& notification, std::string_view notificationId) override;
    void ClearNotification(PushNotificationType type) override;
    std::string GetCachedNotificationId(PushNotificationType type) const override;
    std::optional<engine::time::DateTimeOffset> GetCachedNotificationFireTime(
        PushNotificationType type) const override;
    const std::map<PushNotificationType, ScheduledPushNotificationData>& ScheduledNotifications()
        const override {
        return _scheduledNotifications;
    }

  private:
    void Read();
    void Write() const;

    std::shared_ptr<ILogger> _logger;
    std::map<PushNotificationType, ScheduledPushNotificationData> _scheduledNotifications;
};

}  // namespace qf
