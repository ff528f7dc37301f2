/*
 * Carries push tokens from the messaging callback to the attribution service through an inbox
 * guarded by a mutex. Initialize connects both ends: the token handler fills the inbox, and the
 * frame update empties it through PassTokensOn. Tokens that arrive between two updates are passed
 * on together, in order of arrival.
 */
#include "game/services/messaging/FirebaseCloudMessagingService.h"

#include <stdexcept>
#include <utility>

#include "engine/services/Services.h"

namespace qf {

FirebaseCloudMessagingService::FirebaseCloudMessagingService(std::shared_ptr<ILogger> logger,
                                                             std::shared_ptr<IDispatcher> dispatcher,
                                                             std::shared_ptr<IDisposer> disposer)
    : _logger(std::move(logger)), _dispatcher(std::move(dispatcher)), _disposer(std::move(disposer)) {
    if (!_logger || !_dispatcher || !_disposer)
        throw std::invalid_argument("FirebaseCloudMessagingService dependencies");
}

void FirebaseCloudMessagingService::Initialize() {
    auto messaging = engine::services::Services::Backend()->Messaging();
    // Held for the whole run; the backend keeps the handlers.
    _disposer->Add(messaging->SubscribeTokenReceived([inbox = _inbox](const std::string& token) {
        // The handler holds a share of the inbox rather than the service, so the mutex lives as
        // long as the handler does.
        std::lock_guard lock(inbox->mutex);
        inbox->tokens.push_back(token);
    }));
    _disposer->Add(messaging->SubscribeMessageReceived([](const engine::services::CloudMessage&) {}));
    _disposer->Add(_dispatcher->OnUpdate()->Subscribe([this](const engine::rx::Unit&) { PassTokensOn(); }));
}

void FirebaseCloudMessagingService::PassTokensOn() {
    std::vector<std::string> tokens;
    {
        std::lock_guard lock(_inbox->mutex);
        if (_inbox->tokens.empty()) return;
        // Taking the whole list by swap keeps the lock short: SetPushToken runs after it is
        // released, and a token arriving meanwhile waits for the next update.
        tokens.swap(_inbox->tokens);
    }
    auto attribution = engine::services::Services::Attribution();
    for (const auto& token : tokens) attribution->SetPushToken(token);
}

}  // namespace qf
