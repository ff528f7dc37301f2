/*
 * Separates the notification service from the platform: the text id that Schedule returns is the
 * only handle the service keeps for a later Cancel.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "game/services/notifications/PushNotificationType.h"

namespace qf {

// The platform's local notifications.
class IPushNotificationConnection {
  public:
    virtual ~IPushNotificationConnection() = default;

    // The platform's id of the scheduled notification, as text.
    virtual std::string Schedule(const PushNotification& notification) = 0;
    // The id may come from an earlier run of the app, since the storage keeps ids across starts.
    virtual void Cancel(std::string_view notificationId) = 0;
    virtual void CancelAllDisplayed() = 0;
    virtual engine::rx::Observable<PushNotificationIntent> NotificationReceived() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> Initialized() const = 0;
    virtual PushNotificationIntent GetLastNotificationIntent() = 0;
};

}  // namespace qf
