#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Factory.h"
#include "engine/scene/Handle.h"
#include "game/foundation/container/CustomFactory.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/persistence/signin/AuthenticationView.h"
#include "game/persistence/signin/IAuthenticationService.h"

namespace qf {

class AuthenticationPresenter;

// Create(view, panel scope): a presenter that drives the sign-in button until the scope ends.
class IAuthenticationPresenterFactory
    : public virtual engine::di::IFactory<AuthenticationPresenter, engine::scene::Handle<AuthenticationView>,
                                          std::shared_ptr<IDisposer>> {};

// Shows whether the player is signed in and signs in or out on a click. While a sign-in runs
// the button is not interactable, so a second click cannot start another.
class AuthenticationPresenter : public std::enable_shared_from_this<AuthenticationPresenter> {
  public:
    class Factory;

    AuthenticationPresenter(engine::scene::Handle<AuthenticationView> view,
                            std::shared_ptr<IDisposer> disposer,
                            std::shared_ptr<IAuthenticationService> authenticationService,
                            std::shared_ptr<ILogger> logger);

    void Initialize();

  private:
    engine::task::Task<> OnClick();

    engine::scene::Handle<AuthenticationView> _view;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<IAuthenticationService> _authenticationService;
    std::shared_ptr<ILogger> _logger;
};

class AuthenticationPresenter::Factory
    : public CustomFactory<engine::scene::Handle<AuthenticationView>, std::shared_ptr<IDisposer>,
                           AuthenticationPresenter, AuthenticationPresenter>,
      public IAuthenticationPresenterFactory {
  public:
    using Interfaces = std::tuple<IAuthenticationPresenterFactory>;
    using CustomFactory::CustomFactory;

  protected:
    void OnCreated(AuthenticationPresenter& created) override { created.Initialize(); }
};

}  // namespace qf
