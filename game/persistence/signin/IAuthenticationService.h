#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/services/IAccounts.h"
#include "engine/task/Task.h"

namespace qf {

// The player's sign-in to the backend, whose user owns the cloud records.
class IAuthenticationService {
  public:
    virtual ~IAuthenticationService() = default;

    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsAuthenticated() const = 0;
    // The backend user, or null.
    virtual engine::task::Task<std::shared_ptr<engine::services::IBackendUser>> Login() = 0;
    // None while there is no user.
    virtual std::optional<std::string> UserId() const = 0;
    virtual std::optional<std::string> UserDisplayName() const = 0;
    virtual void Logout() = 0;
};

}  // namespace qf
