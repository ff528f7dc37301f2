/*
 * Lets ordinary code finish a coroutine task by hand. Source copies share one Producer, which
 * points to a CompletionState that holds the outcome and the suspended coroutine handles. Tasks
 * reach that state through CompletionAwaiter: they suspend while it is unset and read the outcome
 * once resumed. The first completion wins; the Try methods report a later one as false, the Set
 * methods throw.
 */
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/task/FrameCache.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/Scheduler.h"
#include "engine/task/Task.h"

namespace engine::task {

namespace detail {

// Stored in place of void, since std::optional<void> is not allowed; TrySetValue() without
// arguments then works for void too.
struct NoValue {};

template <class T>
class CompletionState {
  public:
    using Stored = std::conditional_t<std::is_void_v<T>, NoValue, T>;

    bool IsSet() const noexcept { return _set; }

    template <class... Args>
    bool TrySetValue(Args&&... args) {
        if (_set) return false;
        // Stored before _set changes: if constructing the value throws, the source is still open
        // and can be completed later.
        _value.emplace(std::forward<Args>(args)...);
        Complete(false);
        return true;
    }

    bool TrySetError(std::exception_ptr error, bool post) {
        if (_set) return false;
        _error = std::move(error);
        Complete(post);
        return true;
    }

    // Call only while _set is false; a handle added after completion would never be resumed. With
    // waiters A, B and C, A goes to _first, B and C to _more, and they resume in that order.
    void AddWaiter(std::coroutine_handle<> handle) {
        // Nearly every source has one waiter: it needs no list.
        if (!_first) {
            _first = handle;
        } else {
            _more.push_back(handle);
        }
    }

    // Valid only once _set is true. Each waiter gets its own copy of the value, because the state
    // may serve several tasks.
    T Get() const {
        if (_error) std::rethrow_exception(_error);
        if constexpr (!std::is_void_v<T>) return *_value;
    }

  private:
    // Waiting code runs at once, inside the call that completed the source.
    void Complete(bool post) {
        // Set before any waiter runs, so resumed code that awaits again gets the outcome at once
        // and a second completion returns false.
        _set = true;
        // The handles move to locals because a resumed coroutine may release the last reference to
        // this state; no member is touched after the first Resume.
        const std::coroutine_handle<> first = std::exchange(_first, nullptr);
        auto more = std::move(_more);
        _more.clear();
        if (first) Resume(first, post);
        for (auto handle : more) Resume(handle, post);
    }

    static void Resume(std::coroutine_handle<> handle, bool post) {
        if (post) {
            Scheduler::Current().Post(handle);
        } else {
            handle.resume();
        }
    }

    std::optional<Stored> _value;
    std::exception_ptr _error;
    std::coroutine_handle<> _first;
    std::vector<std::coroutine_handle<>> _more;
    bool _set = false;
};

template <class T>
class CompletionAwaiter {
  public:
    explicit CompletionAwaiter(std::shared_ptr<CompletionState<T>> state) : _state(std::move(state)) {}
    bool await_ready() const noexcept { return _state->IsSet(); }
    void await_suspend(std::coroutine_handle<> handle) { _state->AddWaiter(handle); }
    T await_resume() const { return _state->Get(); }

  private:
    std::shared_ptr<CompletionState<T>> _state;
};

template <class T>
requires(!std::is_void_v<T>) Task<T> AwaitCompletion(std::shared_ptr<CompletionState<T>> state) {
    // The awaiter lives in the coroutine frame and so keeps the state alive while the task is
    // suspended.
    CompletionAwaiter<T> awaiter(std::move(state));
    co_return co_await awaiter;
}

template <class T>
requires std::is_void_v<T> Task<T> AwaitCompletion(std::shared_ptr<CompletionState<T>> state) {
    CompletionAwaiter<T> awaiter(std::move(state));
    co_await awaiter;
}

}  // namespace detail

// The producer side of a task. Copies share one source. Each Task() is a new task that completes
// with the source. If the last copy goes without completing it, the waiting tasks end as cancelled
// at the next RunPhase, so their frames are not leaked.
template <class T = void>
class TaskCompletionSource {
  public:
    TaskCompletionSource() : _producer(std::allocate_shared<Producer>(detail::FrameAllocator<Producer>{})) {}

    engine::task::Task<T> Task() const { return detail::AwaitCompletion<T>(_producer->state); }

    bool IsCompleted() const noexcept { return _producer->state->IsSet(); }

    template <class... Args>
    bool TrySetResult(Args&&... args) {
        return _producer->state->TrySetValue(std::forward<Args>(args)...);
    }
    bool TrySetException(std::exception_ptr error) {
        // Get() recognises a failure by a non-null _error, so a null one would make it read a
        // value that was never stored.
        if (!error) throw std::invalid_argument("error");
        return _producer->state->TrySetError(std::move(error), false);
    }
    bool TrySetCanceled() {
        return _producer->state->TrySetError(std::make_exception_ptr(OperationCanceledException()), false);
    }

    template <class... Args>
    void SetResult(Args&&... args) {
        if (!TrySetResult(std::forward<Args>(args)...)) ThrowCompleted();
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error))) ThrowCompleted();
    }
    void SetCanceled() {
        if (!TrySetCanceled()) ThrowCompleted();
    }

  private:
    // Tasks hold the inner state, never the Producer; otherwise a pending task would keep the
    // Producer alive and its destructor could not cancel that task.
    struct Producer {
        std::shared_ptr<detail::CompletionState<T>> state = std::allocate_shared<detail::CompletionState<T>>(
            detail::FrameAllocator<detail::CompletionState<T>>{});
        // Most sources are completed by then: no exception to make for them.
        ~Producer() {
            if (!state->IsSet())
                state->TrySetError(std::make_exception_ptr(OperationCanceledException()), true);
        }
    };

    [[noreturn]] static void ThrowCompleted() {
        throw std::logic_error("The task completion source is already completed");
    }

    std::shared_ptr<Producer> _producer;
};

}  // namespace engine::task
