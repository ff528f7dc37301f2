#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/task/FrameCache.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/UnobservedError.h"

namespace engine::task {

enum class TaskStatus : unsigned char { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;

namespace detail {

// The frame is freed exactly once: by the task handle if the body has finished when the handle goes,
// else by the body itself when it finishes (the handle is then "detached").
class PromiseBase {
  public:
    // Frames come from a small per-thread cache: a task per panel animation or per hit would
    // otherwise cost a heap allocation each time.
    static void* operator new(std::size_t size) { return AllocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { DeallocateFrame(frame, size); }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            PromiseBase& promise = handle.promise();
            if (promise._continuation) return promise._continuation;
            if (promise._detached) {
                promise.ReportIfUnobserved();
                handle.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept {
        _error = std::current_exception();
        try {
            throw;
        } catch (const OperationCanceledException&) {
            _status = TaskStatus::Canceled;
        } catch (...) {
            _status = TaskStatus::Faulted;
        }
    }

  protected:
    template <class>
    friend class engine::task::Task;

    void ReportIfUnobserved() noexcept {
        if (_status == TaskStatus::Faulted && !_observed) ReportUnobservedError(_error);
    }

    void RethrowIfFailed() {
        _observed = true;
        if (_error) std::rethrow_exception(_error);
    }

    std::coroutine_handle<> _continuation;
    std::exception_ptr _error;
    TaskStatus _status = TaskStatus::Pending;
    bool _detached = false;
    bool _observed = false;
};

template <class T>
class Promise final : public PromiseBase {
  public:
    Task<T> get_return_object() noexcept;

    template <class U = T>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) {
        _value.emplace(std::forward<U>(value));
        _status = TaskStatus::Succeeded;
    }

  private:
    template <class>
    friend class engine::task::Task;

    std::optional<T> _value;
};

template <>
class Promise<void> final : public PromiseBase {
  public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept { _status = TaskStatus::Succeeded; }
};

}  // namespace detail

// A coroutine task that starts at once: the body runs inside the call until its first suspension.
// Dropping the handle (or Forget) does not stop the body; a fault that nobody observed (through
// Result or co_await) goes to the unobserved-error handler when the frame is freed.
template <class T>
class [[nodiscard]] Task {
  public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    explicit Task(Handle handle) noexcept : _handle(handle) {}
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    // False for a default-constructed, moved-from or forgotten task.
    bool IsValid() const noexcept { return static_cast<bool>(_handle); }
    bool IsCompleted() const noexcept { return _handle && _handle.done(); }
    bool IsCompletedSuccessfully() const noexcept { return Is(TaskStatus::Succeeded); }
    bool IsFaulted() const noexcept { return Is(TaskStatus::Faulted); }
    bool IsCanceled() const noexcept { return Is(TaskStatus::Canceled); }
    TaskStatus Status() const noexcept {
        return IsCompleted() ? _handle.promise()._status : TaskStatus::Pending;
    }

    // The value, or the task's error rethrown. Only for a completed task.
    decltype(auto) Result() {
        if (!_handle) throw std::logic_error("The task is empty");
        if (!_handle.done()) throw std::logic_error("The task has not completed");
        auto& promise = _handle.promise();
        promise.RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return (*promise._value);
    }

    // Lets the body run on unowned; its fault, if any, is reported as unobserved.
    void Forget() noexcept { Release(); }

    template <bool MoveResult>
    class Awaiter {
      public:
        explicit Awaiter(Handle handle) noexcept : _handle(handle) {}
        bool await_ready() const noexcept { return !_handle || _handle.done(); }
        void await_suspend(std::coroutine_handle<> continuation) {
            auto& promise = _handle.promise();
            if (promise._continuation) throw std::logic_error("The task is already awaited");
            promise._continuation = continuation;
        }
        T await_resume() {
            if (!_handle) throw std::logic_error("The task is empty");
            auto& promise = _handle.promise();
            promise.RethrowIfFailed();
            if constexpr (!std::is_void_v<T>) {
                if constexpr (MoveResult) {
                    return std::move(*promise._value);
                } else {
                    return *promise._value;
                }
            }
        }

      private:
        Handle _handle;
    };

    Awaiter<false> operator co_await() & noexcept { return Awaiter<false>(_handle); }
    Awaiter<true> operator co_await() && noexcept { return Awaiter<true>(_handle); }

  private:
    bool Is(TaskStatus status) const noexcept { return IsCompleted() && _handle.promise()._status == status; }

    void Release() noexcept {
        if (!_handle) return;
        Handle handle = std::exchange(_handle, nullptr);
        auto& promise = handle.promise();
        if (handle.done()) {
            promise.ReportIfUnobserved();
            handle.destroy();
        } else {
            promise._detached = true;
            promise._continuation = nullptr;
        }
    }

    Handle _handle;
};

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

}  // namespace detail

inline Task<> CompletedTask() { co_return; }

template <class T>
Task<T> FromResult(T value) {
    co_return std::move(value);
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    co_await std::suspend_never{};
    std::rethrow_exception(error);
}

template <class T = void>
Task<T> FromCanceled() {
    co_await std::suspend_never{};
    throw OperationCanceledException();
}

}  // namespace engine::task
