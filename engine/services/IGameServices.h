#pragma once

#include <functional>
#include <string>

namespace engine::services {

struct GameServicesClientConfig {
    bool RequestServerAuthCode = false;
    bool ForceRefresh = false;
};

// The platform's game services, as far as sign-in needs them. Main thread only; the callback
// arrives on a later frame.
class IGameServices {
  public:
    virtual ~IGameServices() = default;

    virtual void InitializeInstance(const GameServicesClientConfig& config) = 0;
    virtual void SetDebugLogEnabled(bool enabled) = 0;
    virtual void Activate() = 0;
    // Asks the player to sign in; `onResult` hears whether they did.
    virtual void Authenticate(std::function<void(bool success)> onResult) = 0;
    // The one-time code of the last successful sign-in, for the backend; empty when there is none.
    virtual std::string GetServerAuthCode() = 0;
    virtual void SignOut() = 0;
};

}  // namespace engine::services
