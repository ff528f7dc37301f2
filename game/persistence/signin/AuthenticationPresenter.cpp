/*
 * Ties one sign-in button to the authentication service. Initialize subscribes both ways: the
 * service's flag drives the view, and clicks run OnClick, which signs out or awaits a sign-in
 * depending on that same flag.
 */
#include "game/persistence/signin/AuthenticationPresenter.h"

namespace qf {

AuthenticationPresenter::AuthenticationPresenter(
    engine::scene::Handle<AuthenticationView> view, std::shared_ptr<IDisposer> disposer,
    std::shared_ptr<IAuthenticationService> authenticationService, std::shared_ptr<ILogger> logger)
    : _view(std::move(view)),
      _disposer(std::move(disposer)),
      _authenticationService(std::move(authenticationService)),
      _logger(logger->SetTag("AuthenticationPresenter")) {}

void AuthenticationPresenter::Initialize() {
    AuthenticationView* view = _view.Get();
    // Thrown before anything is subscribed, so a failed start leaves nothing in the panel's scope.
    if (!view || !view->Button())
        throw std::invalid_argument("AuthenticationPresenter needs a view with a button");
    auto handle = _view;
    _disposer->Add(_authenticationService->IsAuthenticated()->Subscribe([handle](const bool& value) {
        if (auto* v = handle.Get()) v->IsLogged(value);
    }));
    // The subscription keeps the presenter alive for as long as the panel's scope.
    auto self = shared_from_this();
    _disposer->Add(view->Button()->OnButtonClicked()->Subscribe(
        [self](const engine::rx::Unit&) { self->OnClick().Forget(); }));
}

engine::task::Task<> AuthenticationPresenter::OnClick() {
    // Held in the coroutine's frame, so the presenter outlives its panel's scope while the sign-in
    // is awaited.
    auto self = shared_from_this();
    if (_authenticationService->IsAuthenticated()->Value()) {
        _authenticationService->Logout();
        co_return;
    }
    // A handle, not a raw pointer: the button may be gone once the sign-in ends, so it is looked
    // up again.
    auto button = engine::scene::Handle<ReactiveButton>(_view ? _view->Button() : nullptr);
    if (auto* b = button.Get()) b->SetInteractable(false);
    try {
        auto login = _authenticationService->Login();
        co_await login;
    } catch (const std::exception& exception) {
        // A failure is logged and goes no further, so the button is still enabled again below.
        _logger->Exception(exception);
    }
    if (auto* b = button.Get()) b->SetInteractable(true);
}

}  // namespace qf
