#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/task/TaskCompletionSource.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/persistence/signin/IAuthenticationModel.h"
#include "game/persistence/signin/IAuthenticationService.h"
#include "game/persistence/signin/IAuthenticator.h"
#include "game/startup/backend/IFirebaseService.h"
#include "game/startup/config/IAppConfig.h"

namespace qf {

// The backend sign-in. At start it signs in again by itself unless the player signed out: with
// the backend's kept user when there is one, else through the authenticator.
class FirebaseAuthenticationService : public IAuthenticationService,
                                      public engine::di::IInitializable,
                                      public std::enable_shared_from_this<FirebaseAuthenticationService> {
  public:
    using Interfaces = std::tuple<IAuthenticationService, engine::di::IInitializable>;
    using UserPtr = std::shared_ptr<engine::services::IBackendUser>;

    FirebaseAuthenticationService(std::shared_ptr<IAuthenticator> authenticator,
                                  std::shared_ptr<IAuthenticationModel> authenticationModel,
                                  std::shared_ptr<IDisposer> disposer, std::shared_ptr<ILogger> logger,
                                  std::shared_ptr<IFirebaseService> firebaseService,
                                  std::shared_ptr<IPreferencesManager> preferencesManager,
                                  std::shared_ptr<IAppConfig> appConfig);

    void Initialize() override;

    engine::rx::ReadOnlyReactiveProperty<bool> IsAuthenticated() const override { return _isAuthenticated; }
    // One sign-in at a time: a call while one runs yields that sign-in's result. With sign-in
    // switched off or the backend not started it yields no user and changes nothing.
    engine::task::Task<UserPtr> Login() override;
    std::optional<std::string> UserId() const override;
    std::optional<std::string> UserDisplayName() const override;
    // Signs out of the game services and of the backend and forgets the user.
    void Logout() override;

    engine::rx::ReadOnlyReactiveProperty<AuthenticationType> Status() const {
        return _authenticationModel->AuthenticationType();
    }

  private:
    engine::task::Task<> TryLogin();
    engine::task::Task<UserPtr> RunLogin();
    void TakeUser(UserPtr user);
    void UpdateIsAuthenticated();

    std::shared_ptr<IAuthenticator> _authenticator;
    std::shared_ptr<IAuthenticationModel> _authenticationModel;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IFirebaseService> _firebaseService;
    std::shared_ptr<IPreferencesManager> _preferencesManager;
    std::shared_ptr<IAppConfig> _appConfig;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _initialized =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _isAuthenticated =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    UserPtr _currentUser;
    std::optional<engine::task::TaskCompletionSource<UserPtr>> _loginInFlight;
};

}  // namespace qf
