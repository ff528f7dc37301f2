#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"

namespace engine::task {

namespace detail {

template <class T>
Task<> ForwardCompletion(Task<T> task, TaskCompletionSource<T> completion) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            completion.TrySetResult();
        } else {
            completion.TrySetResult(co_await std::move(task));
        }
    } catch (const OperationCanceledException&) {
        completion.TrySetCanceled();
    } catch (...) {
        completion.TrySetException(std::current_exception());
    }
}

}  // namespace detail

// The task's outcome, except that cancelling the token ends the returned task as cancelled at once.
// The inner task goes on running; what it ends with after that is dropped.
template <class T>
Task<T> AttachExternalCancellation(Task<T> task, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    Task<T> outcome;
    rx::DisposablePtr registration;
    {
        TaskCompletionSource<T> completion;
        outcome = completion.Task();
        if (token.CanBeCanceled()) {
            registration = token.Register([completion]() mutable { completion.TrySetCanceled(); });
        }
        detail::ForwardCompletion<T>(std::move(task), completion).Forget();
    }
    struct Cleanup {
        rx::DisposablePtr& registration;
        ~Cleanup() {
            if (registration) registration->Dispose();
        }
    } cleanup{registration};
    if constexpr (std::is_void_v<T>) {
        co_await std::move(outcome);
    } else {
        T value = co_await std::move(outcome);
        co_return value;
    }
}

}  // namespace engine::task
