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

// Takes its callback out of the state on the first Dispose, if the state still exists.
class CancellationState::Registration final : public rx::IDisposable {
  public:
    Registration(std::weak_ptr<CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}
    void Dispose() override {
        if (auto state = std::exchange(_state, {}).lock()) state->Remove(_id);
    }

  private:
    std::weak_ptr<CancellationState> _state;
    std::uint64_t _id;
};

rx::DisposablePtr CancellationState::Register(SmallCallback callback) {
    if (!callback) return rx::Disposable::Empty();
    if (_canceled) {
        callback();
        return rx::Disposable::Empty();
    }
    if (_disposed) return rx::Disposable::Empty();
    const std::uint64_t id = _nextId++;
    _callbacks.push_back({id, std::move(callback)});
    return std::allocate_shared<Registration>(FrameAllocator<Registration>{}, weak_from_this(), id);
}

void CancellationState::Remove(std::uint64_t id) {
    for (auto it = _callbacks.begin(); it != _callbacks.end(); ++it) {
        if (it->id != id) continue;
        // During Cancel the list is walked by index, so an entry is only emptied there.
        SmallCallback released = std::move(it->callback);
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
        SmallCallback callback = std::move(_callbacks[i].callback);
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

}  // namespace engine::task
