/*
 * Holds one pending callback at a time, run either when the device comes online or after a delay.
 * Both kinds of wait share one slot, so starting either ends the other. The slot goes to the
 * scope's disposer at construction, which ties every later wait to the scope.
 */
#include "game/ads/max/AdLoadWaitSlot.h"

#include <stdexcept>
#include <utility>

#include "engine/rx/Operators.h"
#include "engine/task/Awaiters.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/OperationCanceledException.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

AdLoadWaitSlot::AdLoadWaitSlot(std::shared_ptr<INetworkConnectionProvider> connectionProvider,
                               std::shared_ptr<IDisposer> disposer)
    : _connectionProvider(std::move(connectionProvider)) {
    if (!_connectionProvider) throw std::invalid_argument("connectionProvider");
    if (!disposer) throw std::invalid_argument("disposer");
    AddTo(_slot, disposer);
}

bool AdLoadWaitSlot::IsConnected() const { return _connectionProvider->IsConnected()->Value(); }

void AdLoadWaitSlot::WaitForConnection(std::function<void()> then) {
    // First ends the subscription after one true value, so a later drop and reconnection does not
    // run `then` again.
    auto connected = engine::rx::First(
        engine::rx::Where(_connectionProvider->IsConnected(), [](bool value) { return value; }));
    _slot->SetDisposable(connected->Subscribe([then = std::move(then)](bool) { then(); }));
}

void AdLoadWaitSlot::WaitSeconds(int seconds, std::function<void()> then) {
    auto wait = std::make_shared<engine::task::CancellationTokenSource>();
    // Disposing the slot's content cancels the token, which is what keeps a replaced wait from
    // calling `then`. It is set before the new delay starts.
    _slot->SetDisposable(engine::rx::Disposable::Create([wait] { wait->Cancel(); }));
    RunAfter(seconds, wait->Token(), std::move(then)).Forget();
}

engine::task::Task<> AdLoadWaitSlot::RunAfter(int seconds, engine::task::CancellationToken token,
                                              std::function<void()> then) {
    auto delay = engine::task::Delay(static_cast<float>(seconds), engine::time::TimeType::Real, token);
    try {
        // Only the delay sits inside the try: an exception thrown by `then` itself is not
        // swallowed here.
        co_await delay;
    } catch (const engine::task::OperationCanceledException&) {
        co_return;
    }
    then();
}

}  // namespace qf
