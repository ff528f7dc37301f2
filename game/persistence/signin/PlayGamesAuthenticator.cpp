#include "game/persistence/signin/PlayGamesAuthenticator.h"

#include "engine/services/Services.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/TaskCompletionSource.h"

namespace qf {

PlayGamesAuthenticator::PlayGamesAuthenticator(std::shared_ptr<IFirebaseService> firebaseService,
                                               std::shared_ptr<IAuthenticationModel> authenticationModel,
                                               std::shared_ptr<IEnvironmentProvider> environmentProvider,
                                               std::shared_ptr<ILogger> logger)
    : _firebaseService(std::move(firebaseService)),
      _authenticationModel(std::move(authenticationModel)),
      _environmentProvider(std::move(environmentProvider)),
      _logger(logger->SetTag("PlayGamesService")) {
    _logger->SetIsEnabled(true);
}

void PlayGamesAuthenticator::Initialize() {
    auto gameServices = engine::services::Services::GameServices();
    gameServices->InitializeInstance({.RequestServerAuthCode = true, .ForceRefresh = false});
    gameServices->SetDebugLogEnabled(_environmentProvider->IsDebugBuild());
    gameServices->Activate();
    _isInitialized->Set(true);
}

engine::task::Task<std::shared_ptr<engine::services::IBackendUser>> PlayGamesAuthenticator::SignIn() {
    auto self = shared_from_this();
    auto gameServices = engine::services::Services::GameServices();
    engine::task::TaskCompletionSource<bool> authenticated;
    auto authentication = authenticated.Task();
    // Only the callback holds the source: dropped unanswered (the game ends first), it cancels the
    // wait instead of leaving it pending for ever.
    gameServices->Authenticate(
        [source = std::move(authenticated)](bool success) mutable { source.TrySetResult(success); });
    bool success = false;
    try {
        success = co_await authentication;
    } catch (const engine::task::OperationCanceledException&) {
        // As a cancelled sign-in: no user, nothing to report.
    }
    if (!success) co_return nullptr;

    const std::string serverAuthCode = gameServices->GetServerAuthCode();
    if (serverAuthCode.empty()) {
        _logger->Error(
            "Signed into Play Games Services but failed to get the server auth code, will not be able to "
            "sign "
            "into Firebase");
        co_return nullptr;
    }
    // Without a started backend there is nothing to sign in to.
    auto accounts = _firebaseService->FirebaseAuth();
    if (!accounts) co_return nullptr;
    auto signIn = accounts->SignInWithCredentialAsync(accounts->PlayGamesCredential(serverAuthCode));
    std::shared_ptr<engine::services::IBackendUser> user;
    try {
        user = co_await signIn;
    } catch (const std::exception&) {
        // Refused or cancelled by the backend: no user, and nothing to report.
        co_return nullptr;
    }
    _authenticationModel->SetState(AuthenticationType::GooglePlayServices);
    co_return user;
}

void PlayGamesAuthenticator::SignOut() {
    engine::services::Services::GameServices()->SignOut();
    _authenticationModel->SetState(AuthenticationType::SignedOut);
}

}  // namespace qf
