#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/rx/Disposable.h"

namespace engine::services {

// A push message the backend delivered to this device.
struct CloudMessage {
    std::string From;
    std::map<std::string, std::string> Data;
};

// The backend's cloud messaging: the device's push token (delivered after subscribing and again
// whenever it changes) and incoming messages. Callbacks may come from any thread.
class ICloudMessaging {
  public:
    using TokenHandler = std::function<void(const std::string& token)>;
    using MessageHandler = std::function<void(const CloudMessage& message)>;

    virtual ~ICloudMessaging() = default;

    virtual rx::DisposablePtr SubscribeTokenReceived(TokenHandler handler) = 0;
    virtual rx::DisposablePtr SubscribeMessageReceived(MessageHandler handler) = 0;
};

}  // namespace engine::services
