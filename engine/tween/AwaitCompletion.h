#pragma once

#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

// A task that ends when the tween ends: it succeeds when the tween completes and also when it is
// killed without completing, so a waiter never hangs on a tween that was cut short. A null, killed
// or already completed tween gives a completed task. Cancelling the token cancels the task
// (OperationCanceledException) and leaves the tween running; so does the tween's manager going
// away, at the next scheduler run. The waiter resumes inside the manager's Update (or the Kill or
// Complete call) that ended the tween. Without a token a wait allocates nothing once task frames
// are warm.
task::Task<> AwaitCompletion(const TweenPtr& tween,
                             task::CancellationToken token = task::CancellationToken::None());

}  // namespace engine::tween
