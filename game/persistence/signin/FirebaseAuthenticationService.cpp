/*
 * Runs the backend sign-in and derives from it whether the player counts as authenticated.
 * Initialize waits for the authenticator and then starts TryLogin, which reuses the backend's
 * current user or calls Login; Login shares one RunLogin among concurrent callers. A user obtained
 * either way ends in TakeUser, which raises _initialized, and that flag together with the stored
 * sign-in state gives IsAuthenticated.
 */
#include "game/persistence/signin/FirebaseAuthenticationService.h"

#include "engine/rx/Operators.h"

namespace qf {

FirebaseAuthenticationService::FirebaseAuthenticationService(
    std::shared_ptr<IAuthenticator> authenticator, std::shared_ptr<IAuthenticationModel> authenticationModel,
    std::shared_ptr<IDisposer> disposer, std::shared_ptr<ILogger> logger,
    std::shared_ptr<IFirebaseService> firebaseService,
    std::shared_ptr<IPreferencesManager> preferencesManager, std::shared_ptr<IAppConfig> appConfig)
    : _authenticator(std::move(authenticator)),
      _authenticationModel(std::move(authenticationModel)),
      _disposer(std::move(disposer)),
      _logger(logger->SetTag("FirebaseAuthService")),
      _firebaseService(std::move(firebaseService)),
      _preferencesManager(std::move(preferencesManager)),
      _appConfig(std::move(appConfig)) {}

void FirebaseAuthenticationService::UpdateIsAuthenticated() {
    // Relies on the order of the enumerators: SignedOut (1) fails the test, GooglePlayServices (2)
    // passes once a user has been taken.
    _isAuthenticated->Set(_initialized->Value() &&
                          _authenticationModel->GetState() > AuthenticationType::SignedOut);
}

void FirebaseAuthenticationService::Initialize() {
    // Weak, because the service owns _initialized: a strong capture in its subscriber would keep
    // the service alive through its own member. It also needs a shared_ptr owner to exist, so this
    // cannot move into the constructor.
    std::weak_ptr<FirebaseAuthenticationService> weak = weak_from_this();
    const auto update = [weak](const auto&) {
        if (auto self = weak.lock()) self->UpdateIsAuthenticated();
    };
    _disposer->Add(_initialized->Subscribe(update));
    _disposer->Add(_authenticationModel->AuthenticationType()->Subscribe(update));

    if (!_appConfig->LoginEnabled()) return;
    if (!_firebaseService->IsInitialized()) return;
    // First ends the wait after one true, so the automatic sign-in is tried once even if the
    // authenticator's flag changes later.
    auto ready = engine::rx::First(
        engine::rx::Where(_authenticator->IsInitialized(), [](bool value) { return value; }));
    _disposer->Add(ready->Subscribe([weak](const bool&) {
        if (auto self = weak.lock()) self->TryLogin().Forget();
    }));
}

engine::task::Task<> FirebaseAuthenticationService::TryLogin() {
    auto self = shared_from_this();
    _initialized->Set(false);
    switch (_authenticationModel->GetState()) {
        case AuthenticationType::Unknown: {
            auto login = Login();
            co_await login;
            break;
        }
        case AuthenticationType::SignedOut:
            break;
        // Any provider state, GooglePlayServices for example, means the player had signed in
        // before, so a user kept by the backend is taken without asking the authenticator.
        default: {
            auto accounts = _firebaseService->FirebaseAuth();
            if (auto user = accounts ? accounts->CurrentUser() : nullptr) {
                TakeUser(std::move(user));
            } else {
                auto login = Login();
                co_await login;
            }
            break;
        }
    }
}

engine::task::Task<FirebaseAuthenticationService::UserPtr> FirebaseAuthenticationService::Login() {
    auto self = shared_from_this();
    if (!_appConfig->LoginEnabled() || !_firebaseService->IsInitialized()) co_return nullptr;
    if (_loginInFlight) {
        auto running = _loginInFlight->Task();
        co_return co_await running;
    }
    // Set before RunLogin starts, so a call arriving during the sign-in finds it and waits for its
    // result.
    _loginInFlight.emplace();
    auto run = RunLogin();
    UserPtr user = co_await run;
    // Moved out and cleared before the result is published: a waiter resumed by TrySetResult may
    // call Login again and must not find the finished sign-in.
    auto finished = std::move(*_loginInFlight);
    _loginInFlight.reset();
    finished.TrySetResult(user);
    co_return user;
}

engine::task::Task<FirebaseAuthenticationService::UserPtr> FirebaseAuthenticationService::RunLogin() {
    try {
        _initialized->Set(false);
        auto signIn = _authenticator->SignIn();
        UserPtr user = co_await signIn;
        // Without a user _initialized stays false, so the player does not count as authenticated.
        if (!user) co_return nullptr;
        auto accounts = _firebaseService->FirebaseAuth();
        TakeUser(accounts ? accounts->CurrentUser() : user);
        co_return user;
    } catch (const std::exception& exception) {
        _logger->Exception(exception);
    }
    co_return nullptr;
}

void FirebaseAuthenticationService::TakeUser(UserPtr user) {
    _currentUser = std::move(user);
    // A null user only clears the current one; the stored id and the flag keep their values.
    if (!_currentUser) return;
    _preferencesManager->SetFirebaseId(_currentUser->UserId());
    // Raised last, so that observers of the flag find the user and the stored id already in place.
    _initialized->Set(true);
}

std::optional<std::string> FirebaseAuthenticationService::UserId() const {
    if (!_currentUser) return std::nullopt;
    return _currentUser->UserId();
}

std::optional<std::string> FirebaseAuthenticationService::UserDisplayName() const {
    if (!_currentUser) return std::nullopt;
    return _currentUser->DisplayName();
}

void FirebaseAuthenticationService::Logout() {
    _authenticator->SignOut();
    // The backend keeps its user across runs: left signed in, it would sign the player in again.
    if (auto accounts = _firebaseService->FirebaseAuth()) accounts->SignOut();
    _currentUser.reset();
    _preferencesManager->SetFirebaseId("");
    _initialized->Set(false);
}

}  // namespace qf
