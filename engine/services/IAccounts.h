#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/task/Task.h"

namespace engine::services {

// A signed-in backend user: one per game-services player, the same on every device.
class IBackendUser {
  public:
    virtual ~IBackendUser() = default;
    virtual const std::string& UserId() const = 0;
    virtual const std::string& DisplayName() const = 0;
};

// What the backend signs in with: the provider and its one-time proof.
struct Credential {
    std::string Provider;
    std::string Token;
};

// The backend's user accounts. Main thread only.
class IAccounts {
  public:
    static constexpr const char* PlayGamesProvider = "playgames.google.com";

    virtual ~IAccounts() = default;

    // A credential from a game-services server auth code.
    virtual Credential PlayGamesCredential(std::string_view serverAuthCode) = 0;
    // Completes on a later frame with the user; faults for a credential the backend refuses,
    // ends cancelled or faulted as scripted.
    virtual task::Task<std::shared_ptr<IBackendUser>> SignInWithCredentialAsync(Credential credential) = 0;
    // The user this device is signed in as, kept across runs; null when there is none.
    virtual std::shared_ptr<IBackendUser> CurrentUser() = 0;
    virtual void SignOut() = 0;
};

}  // namespace engine::services
