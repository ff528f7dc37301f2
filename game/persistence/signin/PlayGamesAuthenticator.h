/*
 * Chains two sign-ins: the platform's game services answer first, then their server auth code is
 * exchanged for a backend user. Initialize has to run before SignIn, since it configures the game
 * services to request that code and activates them. A completed SignIn and a SignOut both record
 * the new state in the shared authentication model.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/foundation/device/IEnvironmentProvider.h"
#include "game/foundation/logging/ILogger.h"
#include "game/persistence/signin/IAuthenticationModel.h"
#include "game/persistence/signin/IAuthenticator.h"
#include "game/startup/backend/IFirebaseService.h"

namespace qf {

// Signs in through the platform's game services, whose server auth code becomes the backend
// credential. The game services are the process's (engine::services::Services::GameServices).
class PlayGamesAuthenticator : public IAuthenticator,
                               public engine::di::IInitializable,
                               public std::enable_shared_from_this<PlayGamesAuthenticator> {
  public:
    using Interfaces = std::tuple<IAuthenticator, engine::di::IInitializable>;

    PlayGamesAuthenticator(std::shared_ptr<IFirebaseService> firebaseService,
                           std::shared_ptr<IAuthenticationModel> authenticationModel,
                           std::shared_ptr<IEnvironmentProvider> environmentProvider,
                           std::shared_ptr<ILogger> logger);

    void Initialize() override;

    engine::rx::ReadOnlyReactiveProperty<bool> IsInitialized() const override { return _isInitialized; }
    // Gives null, with the stored state left as it was, when the player is not authenticated, the
    // auth code is empty, the backend has not started or it refuses the credential. The object
    // must be owned by a shared_ptr, as the coroutine takes a share of it for the wait.
    engine::task::Task<std::shared_ptr<engine::services::IBackendUser>> SignIn() override;
    void SignOut() override;

  private:
    std::shared_ptr<IFirebaseService> _firebaseService;
    std::shared_ptr<IAuthenticationModel> _authenticationModel;
    std::shared_ptr<IEnvironmentProvider> _environmentProvider;
    std::shared_ptr<ILogger> _logger;
    // Turns true at the end of Initialize; SignOut does not set it back.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _isInitialized =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
};

}  // namespace qf
