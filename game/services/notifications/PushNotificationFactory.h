/*
 * Declares the factory that turns a type and a time into a notification ready for the service.
 */
#pragma once

#include <memory>
#include <tuple>

#include "game/services/notifications/IPushNotificationConfig.h"
#include "game/services/notifications/IPushNotificationFactory.h"

namespace qf {

class PushNotificationFactory : public IPushNotificationFactory {
  public:
    using Interfaces = std::tuple<IPushNotificationFactory>;

    explicit PushNotificationFactory(std::shared_ptr<IPushNotificationConfig> config);

    PushNotification Create(PushNotificationType type, engine::time::DateTimeOffset fireTime) const override;

  private:
    // Not null after construction, since the constructor throws on a null config; Create relies on
    // this.
    std::shared_ptr<IPushNotificationConfig> _config;
};

}  // namespace qf
