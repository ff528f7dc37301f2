#pragma once

#include "engine/time/DateTimeOffset.h"
#include "game/services/notifications/PushNotificationType.h"

namespace qf {

class IPushNotificationFactory {
  public:
    virtual ~IPushNotificationFactory() = default;

    // A notification of the type with one of its configured texts and no intent data.
    virtual PushNotification Create(PushNotificationType type,
                                    engine::time::DateTimeOffset fireTime) const = 0;
};

}  // namespace qf
