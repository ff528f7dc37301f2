#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "game/services/notifications/PushNotificationType.h"

namespace qf {

// Schedules and cancels local notifications, at most one pending per type.
class IPushNotificationService {
  public:
    virtual ~IPushNotificationService() = default;

    virtual engine::rx::Observable<PushNotificationIntent> NotificationReceived() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> Initialized() const = 0;
    // Replaces the pending one of the type; a fire time already past schedules nothing.
    virtual void Schedule(const PushNotification& notification) = 0;
    virtual void Cancel(PushNotificationType type) = 0;
};

}  // namespace qf
