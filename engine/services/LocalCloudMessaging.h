#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/ICloudMessaging.h"
#include "engine/services/Journal.h"

namespace engine::services {

// The local backend's messaging. The token is made once per backend folder and kept in its
// "messaging_token" file (a script may fix it); each subscriber hears it `latencyFrames` frames after
// subscribing, on the main thread. RefreshToken stands in for the backend rotating the token.
class LocalCloudMessaging : public ICloudMessaging {
  public:
    static constexpr const char* TokenFileName = "messaging_token";

    // Without a folder the token lives in memory only.
    LocalCloudMessaging(std::shared_ptr<IJournal> calls, std::optional<std::filesystem::path> folder,
                        std::string scriptedToken, int latencyFrames);

    rx::DisposablePtr SubscribeTokenReceived(TokenHandler handler) override;
    rx::DisposablePtr SubscribeMessageReceived(MessageHandler handler) override;

    const std::string& Token() const { return _state->token; }
    // A new token, delivered to every subscriber on the next frames.
    void RefreshToken();
    // Delivers a message to the subscribers, as a push from the backend would arrive.
    void Deliver(const CloudMessage& message);

  private:
    struct State {
        std::string token;
        int latencyFrames = 0;
        int nextId = 0;
        std::map<int, TokenHandler> tokenHandlers;
        std::map<int, MessageHandler> messageHandlers;
    };

    void DeliverToken(int handlerId);
    std::string NewToken() const;

    std::shared_ptr<IJournal> _calls;
    std::optional<std::filesystem::path> _folder;
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine::services
