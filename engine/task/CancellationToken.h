#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/task/SmallCallback.h"

namespace engine::task {

namespace detail {

// Shared by a source and all its tokens, so a token stays readable after its source is gone.
// Main thread only.
class CancellationState : public std::enable_shared_from_this<CancellationState> {
  public:
    bool IsCanceled() const noexcept { return _canceled; }
    bool IsDisposed() const noexcept { return _disposed; }

    rx::DisposablePtr Register(SmallCallback callback);
    void Cancel();
    void Dispose();

  private:
    struct Entry {
        std::uint64_t id;
        SmallCallback callback;
    };
    class Registration;

    void Remove(std::uint64_t id);

    std::vector<Entry> _callbacks;
    std::uint64_t _nextId = 1;
    bool _canceled = false;
    bool _disposed = false;
};

// Bumped by every cancellation, so the scheduler can tell in O(1) whether any waiting token may
// have been cancelled since it last looked.
std::uint64_t CancellationEpoch() noexcept;

}  // namespace detail

class CancellationToken {
  public:
    // The default token is None: it never cancels.
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const noexcept { return _state && _state->IsCanceled(); }
    bool CanBeCanceled() const noexcept { return _state && (_state->IsCanceled() || !_state->IsDisposed()); }
    void ThrowIfCancellationRequested() const;

    // Runs the callback once on cancellation, at once if already cancelled. Dropped (never run) for
    // None and for a source that was disposed without being cancelled.
    // Small callbacks (a few pointers) and the registration itself come from reused memory.
    template <class F>
    rx::DisposablePtr Register(F&& callback) const {
        if constexpr (std::is_constructible_v<bool, const F&>) {
            if (!static_cast<bool>(callback)) return rx::Disposable::Empty();
        }
        if (!_state) return rx::Disposable::Empty();
        return _state->Register(detail::SmallCallback(std::forward<F>(callback)));
    }

  private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}

    std::shared_ptr<detail::CancellationState> _state;
};

}  // namespace engine::task
