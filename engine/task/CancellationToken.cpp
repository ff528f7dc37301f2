#include "engine/task/CancellationToken.h"

#include <exception>
#include <utility>

#include "engine/task/OperationCanceledException.h"

namespace engine::task {

namespace detail {

namespace {
std::uint64_t g_cancellationEpoch = 0;
}

std::uint64_t CancellationEpoch() noexcept { return g_cancellationEpoch; }

rx::DisposablePtr CancellationState::Register(std::function<void()> callback) {
    if (!callback) return rx::Disposable::Empty();
    if (_canceled) {
        callback();
        return rx::Disposable::Empty();
    }
    if (_disposed) return rx::Disposable::Empty();
    const std::uint64_t id = _nextId++;
    _callbacks.push_back({id, std::move(callback)});
    return rx::Disposable::Create([weak = weak_from_this(), id] {
        if (auto state = weak.lock()) state->Remove(id);
    });
}

void CancellationState::Remove(std::uint64_t id) {
    for (auto it = _callbacks.begin(); it != _callbacks.end(); ++it) {
        if (it->id != id) continue;
        // During Cancel the list is walked by index, so an entry is only emptied there.
        std::function<void()> released = std::move(it->callback);
        it->callback = nullptr;
        if (!_canceled) _callbacks.erase(it);
        return;
    }
}

void CancellationState::Cancel() {
    if (_canceled || _disposed) return;
    _canceled = true;
    ++g_cancellationEpoch;
    // A callback may free the owner of this state, or register and dispose other callbacks.
    auto self = shared_from_this();
    std::exception_ptr firstError;
    for (std::size_t i = 0; i < _callbacks.size(); ++i) {
        std::function<void()> callback = std::move(_callbacks[i].callback);
        _callbacks[i].callback = nullptr;
        if (!callback) continue;
        try {
            callback();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    std::vector<Entry> done = std::move(_callbacks);
    _callbacks.clear();
    if (firstError) std::rethrow_exception(firstError);
}

void CancellationState::Dispose() {
    if (_disposed) return;
    _disposed = true;
    // A cancellation in progress finishes its callbacks; once it is over the list is empty anyway.
    if (_canceled) return;
    // Destroying callbacks can run arbitrary code that calls back into this state.
    std::vector<Entry> dropped = std::move(_callbacks);
    _callbacks.clear();
}

}  // namespace detail

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

rx::DisposablePtr CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) return rx::Disposable::Empty();
    return _state->Register(std::move(callback));
}

}  // namespace engine::task
