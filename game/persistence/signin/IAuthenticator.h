#pragma once

#include <memory>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/services/IAccounts.h"
#include "engine/task/Task.h"

namespace qf {

// One way of signing the player in to the backend.
class IAuthenticator {
  public:
    virtual ~IAuthenticator() = default;

    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsInitialized() const = 0;
    // The backend user, or null.
    virtual engine::task::Task<std::shared_ptr<engine::services::IBackendUser>> SignIn() = 0;
    virtual void SignOut() = 0;
};

}  // namespace qf
