#pragma once

#include <utility>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"

namespace engine::task {

// Completes with the first value the stream emits, also one emitted inside Subscribe (a reactive
// property replays its value there), and then unsubscribes. Cancelling the token ends it as
// cancelled at once. The task does not keep the stream alive: if the stream goes away without a
// value, the task ends as cancelled at the next RunPhase.
template <class T>
Task<T> FirstValue(rx::Observable<T> source, CancellationToken token = {}) {
    token.ThrowIfCancellationRequested();
    Task<T> first;
    rx::DisposablePtr subscription;
    rx::DisposablePtr registration;
    {
        TaskCompletionSource<T> completion;
        first = completion.Task();
        subscription =
            source->Subscribe([completion](const T& value) mutable { completion.TrySetResult(value); });
        if (!first.IsCompleted() && token.CanBeCanceled()) {
            registration = token.Register([completion]() mutable { completion.TrySetCanceled(); });
        }
    }
    source = nullptr;
    if (first.IsCompleted()) subscription->Dispose();
    struct Cleanup {
        rx::DisposablePtr& subscription;
        rx::DisposablePtr& registration;
        ~Cleanup() {
            subscription->Dispose();
            if (registration) registration->Dispose();
        }
    } cleanup{subscription, registration};
    T value = co_await std::move(first);
    co_return value;
}

}  // namespace engine::task
