#include "engine/tween/AwaitCompletion.h"

#include <memory>

#include "engine/task/TaskCompletionSource.h"

namespace engine::tween {

task::Task<> AwaitCompletion(const TweenPtr& tween, task::CancellationToken token) {
    if (!tween || !tween->IsActive() || tween->IsComplete()) return task::CompletedTask();
    if (token.IsCancellationRequested()) return task::FromCanceled();

    struct Wait {
        task::TaskCompletionSource<> source;
        rx::DisposablePtr cancellation;
    };
    auto wait = std::make_shared<Wait>();
    task::Task<> result = wait->source.Task();
    const Tween::EndListenerId id = tween->AddEndListener([wait] {
        if (auto cancellation = std::exchange(wait->cancellation, nullptr)) cancellation->Dispose();
        wait->source.TrySetResult();
    });
    if (token.CanBeCanceled()) {
        std::weak_ptr<Tween> weakTween = tween;
        wait->cancellation = token.Register([weak = std::weak_ptr<Wait>(wait), weakTween, id] {
            auto locked = weak.lock();
            if (!locked) return;
            // Dropping the listener lets go of the source; keep it alive until it has cancelled.
            if (auto target = weakTween.lock()) target->RemoveEndListener(id);
            locked->source.TrySetCanceled();
        });
    }
    return result;
}

}  // namespace engine::tween
