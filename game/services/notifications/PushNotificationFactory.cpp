/*
 * Builds a notification from a type and a fire time, taking the title and text from the config.
 */
#include "game/services/notifications/PushNotificationFactory.h"

#include <stdexcept>
#include <utility>

namespace qf {

PushNotificationFactory::PushNotificationFactory(std::shared_ptr<IPushNotificationConfig> config)
    : _config(std::move(config)) {
    if (!_config) throw std::invalid_argument("config");
}

PushNotification PushNotificationFactory::Create(PushNotificationType type,
                                                 engine::time::DateTimeOffset fireTime) const {
    // The std::out_of_range for a type without texts passes through to the caller, which handles
    // it.
    auto content = _config->GetNotificationContent(type);
    return PushNotification(type, std::move(content.Title), std::move(content.Text), fireTime);
}

}  // namespace qf
