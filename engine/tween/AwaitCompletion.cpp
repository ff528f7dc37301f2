/*
 * Suspends a coroutine until a tween ends, using an awaiter in the coroutine's frame that
 * registers itself as the tween's end listener. The tween's end and a cancellation resume the
 * coroutine on the spot, while abandonment posts it to the scheduler; the latter two make
 * await_resume throw. Each path clears _tween first, which marks the wait as over for the other
 * paths and for the destructor.
 */
#include "engine/tween/AwaitCompletion.h"

#include <coroutine>
#include <utility>

#include "engine/task/OperationCanceledException.h"
#include "engine/task/Scheduler.h"

namespace engine::tween {

namespace {

// The wait itself, inside the awaiting frame: the tween points at it while it waits, so a wait
// without a token allocates nothing beyond the (pooled) frame.
class TweenEndAwaiter final : public TweenEndListener {
  public:
    TweenEndAwaiter(Tween& tween, const task::CancellationToken& token) : _tween(&tween), _token(token) {}
    ~TweenEndAwaiter() {
        // Still set only if the frame is destroyed while waiting; without this the tween would
        // keep a dangling listener.
        if (_tween) _tween->RemoveEndListener(*this);
        DropCancellation();
    }
    TweenEndAwaiter(const TweenEndAwaiter&) = delete;
    TweenEndAwaiter& operator=(const TweenEndAwaiter&) = delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        _handle = handle;
        _tween->AddEndListener(*this);
        if (_token.CanBeCanceled()) _cancellation = _token.Register([this] { OnCanceled(); });
    }
    void await_resume() const {
        if (_canceled) throw task::OperationCanceledException();
    }

    void OnTweenEnded() override {
        _tween = nullptr;
        DropCancellation();
        // Must come last: resuming can finish the coroutine and destroy this awaiter along with
        // its frame.
        _handle.resume();
    }

    void OnTweenAbandoned() override {
        _tween = nullptr;
        DropCancellation();
        _canceled = true;
        // Never resumed inside the tween's teardown: the manager may be mid-destruction.
        task::Scheduler::Current().Post(_handle);
    }

  private:
    void OnCanceled() {
        // The wait has already ended another way, so a second resume must not happen.
        if (!_tween) return;
        std::exchange(_tween, nullptr)->RemoveEndListener(*this);
        _canceled = true;
        _handle.resume();
    }

    void DropCancellation() noexcept {
        // Emptying the field before disposing means the registration is disposed at most once.
        if (auto cancellation = std::exchange(_cancellation, nullptr)) cancellation->Dispose();
    }

    Tween* _tween;
    task::CancellationToken _token;
    rx::DisposablePtr _cancellation;
    std::coroutine_handle<> _handle;
    bool _canceled = false;
};

}  // namespace

task::Task<> AwaitCompletion(const TweenPtr& tween, task::CancellationToken token) {
    // Tested before the token, so a tween that has already ended gives success even if the token
    // is cancelled.
    if (!tween || !tween->IsActive() || tween->IsComplete()) co_return;
    token.ThrowIfCancellationRequested();
    TweenEndAwaiter ended(*tween, token);
    co_await ended;
}

}  // namespace engine::tween
