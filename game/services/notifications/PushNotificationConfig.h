/*
 * Holds the notification settings as one plain set of fields that is filled first and then moved
 * into a class without setters. The simple getters return copies, while the text lookup searches
 * the list of entries by type.
 */
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "game/services/notifications/IPushNotificationConfig.h"

namespace qf {

struct NotificationContent {
    // An entry whose type is not set counts as one for Inactive1d.
    PushNotificationType Type = PushNotificationType::Inactive1d;
    std::vector<PushNotificationTextVariant> TextVariants;
};

// Authored in content/config/PushNotificationConfig.json; the configuration installer reads it.
class PushNotificationConfig : public IPushNotificationConfig {
  public:
    using Interfaces = std::tuple<IPushNotificationConfig>;

    struct Fields {
        std::string ChannelId;
        std::string ChannelName;
        std::string ChannelDescription;
        std::string CategoryIdentifier;
        std::string ThreadIdentifier;
        std::string SmallIcon;
        std::string LargeIcon;
        std::vector<NotificationContent> PushNotifications;
    };

    // Checks nothing: a type without an entry or without texts is noticed only when
    // GetNotificationContent is called for it.
    explicit PushNotificationConfig(Fields fields) : _fields(std::move(fields)) {}

    std::string ChannelId() const override { return _fields.ChannelId; }
    std::string ChannelName() const override { return _fields.ChannelName; }
    std::string ChannelDescription() const override { return _fields.ChannelDescription; }
    std::string CategoryIdentifier() const override { return _fields.CategoryIdentifier; }
    std::string ThreadIdentifier() const override { return _fields.ThreadIdentifier; }
    std::string SmallIcon() const override { return _fields.SmallIcon; }
    std::string LargeIcon() const override { return _fields.LargeIcon; }
    PushNotificationTextVariant GetNotificationContent(PushNotificationType type) const override;

    // Returns a reference into this object, so it must not be kept longer than the config.
    const std::vector<NotificationContent>& PushNotifications() const { return _fields.PushNotifications; }

  private:
    Fields _fields;
};

}  // namespace qf
