/*
 * Fulfils the authenticator interface with no provider behind it: only signing out has an effect,
 * on the shared sign-in state.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/rx/ReactiveProperty.h"
#include "game/persistence/signin/IAuthenticationModel.h"
#include "game/persistence/signin/IAuthenticator.h"

namespace qf {

// An authenticator for platforms without game services: always ready, never yields a user.
class DummyAuthenticator : public IAuthenticator {
  public:
    using Interfaces = std::tuple<IAuthenticator>;

    explicit DummyAuthenticator(std::shared_ptr<IAuthenticationModel> authenticationModel)
        : _authenticationModel(std::move(authenticationModel)) {}

    engine::rx::ReadOnlyReactiveProperty<bool> IsInitialized() const override { return _isInitialized; }
    engine::task::Task<std::shared_ptr<engine::services::IBackendUser>> SignIn() override;
    // With this state stored, FirebaseAuthenticationService::TryLogin does not sign in by itself.
    void SignOut() override { _authenticationModel->SetState(AuthenticationType::SignedOut); }

  private:
    std::shared_ptr<IAuthenticationModel> _authenticationModel;
    // Nothing in this class sets the flag again, so code waiting for true depends on this initial
    // value.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _isInitialized =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
};

}  // namespace qf
