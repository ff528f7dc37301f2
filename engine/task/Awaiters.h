#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/task/CancellationToken.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/Scheduler.h"
#include "engine/time/TimeType.h"

namespace engine::task {

namespace detail {

// Shared by the scheduler waits: a cancelled token ends the wait with OperationCanceledException at
// the await point, before or during the wait.
class WaitAwaiterBase {
  public:
    bool await_ready() const noexcept { return _waiter.token.IsCancellationRequested(); }
    void await_resume() const {
        if (_waiter.canceled || _waiter.token.IsCancellationRequested()) throw OperationCanceledException();
        if (_waiter.error) std::rethrow_exception(_waiter.error);
    }

  protected:
    explicit WaitAwaiterBase(CancellationToken token) { _waiter.token = std::move(token); }

    bool Suspend(std::coroutine_handle<> handle, Timing timing) {
        _waiter.handle = handle;
        return Scheduler::Current().Enqueue(timing, _waiter);
    }

    Waiter _waiter;
};

}  // namespace detail

class FrameAwaiter : public detail::WaitAwaiterBase {
  public:
    FrameAwaiter(Timing timing, bool nextFrame, CancellationToken token)
        : WaitAwaiterBase(std::move(token)), _timing(timing), _nextFrame(nextFrame) {}

    bool await_suspend(std::coroutine_handle<> handle) {
        _waiter.kind = detail::Waiter::Kind::Frame;
        _waiter.dueFrame = Scheduler::Current().FrameCount() + (_nextFrame ? 1 : 0);
        return Suspend(handle, _timing);
    }

  private:
    Timing _timing;
    bool _nextFrame;
};

class DelayAwaiter : public detail::WaitAwaiterBase {
  public:
    DelayAwaiter(float seconds, time::TimeType clock, CancellationToken token)
        : WaitAwaiterBase(std::move(token)), _seconds(seconds > 0 ? seconds : 0.0f) {
        if (static_cast<int>(clock) < 0 || static_cast<int>(clock) > 2) throw std::out_of_range("timeType");
        _waiter.clock = clock;
    }

    bool await_suspend(std::coroutine_handle<> handle) {
        _waiter.kind = detail::Waiter::Kind::Delay;
        _waiter.dueTime = Scheduler::Current().Elapsed(_waiter.clock) + _seconds;
        return Suspend(handle, Timing::Update);
    }

  private:
    float _seconds;
};

class UntilAwaiter : public detail::WaitAwaiterBase {
  public:
    UntilAwaiter(std::function<bool()> predicate, Timing timing, CancellationToken token)
        : WaitAwaiterBase(std::move(token)), _predicate(std::move(predicate)), _timing(timing) {
        if (!_predicate) throw std::invalid_argument("predicate");
    }

    bool await_ready() const { return WaitAwaiterBase::await_ready() || _predicate(); }

    bool await_suspend(std::coroutine_handle<> handle) {
        _waiter.kind = detail::Waiter::Kind::Until;
        _waiter.predicate = &_predicate;
        return Suspend(handle, _timing);
    }

  private:
    std::function<bool()> _predicate;
    Timing _timing;
};

// Resumes in the given phase of the next frame, never of the current one.
inline FrameAwaiter NextFrame(Timing timing = Timing::Update, CancellationToken token = {}) {
    return FrameAwaiter(timing, true, std::move(token));
}
inline FrameAwaiter NextFrame(CancellationToken token) { return NextFrame(Timing::Update, std::move(token)); }

// Resumes at the next run of the phase, which may still be in this frame.
inline FrameAwaiter Yield(Timing timing = Timing::Update, CancellationToken token = {}) {
    return FrameAwaiter(timing, false, std::move(token));
}

// Resumes in the Update phase once the clock has advanced by the seconds (at least one phase later).
inline DelayAwaiter Delay(float seconds, time::TimeType clock = time::TimeType::Scaled,
                          CancellationToken token = {}) {
    return DelayAwaiter(seconds, clock, std::move(token));
}
inline DelayAwaiter Delay(float seconds, CancellationToken token) {
    return Delay(seconds, time::TimeType::Scaled, std::move(token));
}

// Continues at once if the predicate already holds, else checks it once per run of the phase.
inline UntilAwaiter WaitUntil(std::function<bool()> predicate, Timing timing = Timing::Update,
                              CancellationToken token = {}) {
    return UntilAwaiter(std::move(predicate), timing, std::move(token));
}
inline UntilAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return WaitUntil(std::move(predicate), Timing::Update, std::move(token));
}

}  // namespace engine::task
