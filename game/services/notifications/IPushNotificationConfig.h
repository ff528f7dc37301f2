#pragma once

#include <string>

#include "game/services/notifications/PushNotificationType.h"

namespace qf {

struct PushNotificationTextVariant {
    std::string Title;
    std::string Text;
};

// The notification channel, icons and the texts of each notification type.
class IPushNotificationConfig {
  public:
    virtual ~IPushNotificationConfig() = default;

    virtual std::string ChannelId() const = 0;
    virtual std::string ChannelName() const = 0;
    virtual std::string ChannelDescription() const = 0;
    virtual std::string CategoryIdentifier() const = 0;
    virtual std::string ThreadIdentifier() const = 0;
    virtual std::string SmallIcon() const = 0;
    virtual std::string LargeIcon() const = 0;
    // One of the type's text variants, picked at random. Throws std::out_of_range when the type has
    // no entry or its entry no variants.
    virtual PushNotificationTextVariant GetNotificationContent(PushNotificationType type) const = 0;
};

}  // namespace qf
