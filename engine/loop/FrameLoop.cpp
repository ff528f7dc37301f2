/*
 * Advances the application one frame at a time: a clock reading becomes real, unscaled and scaled
 * deltas, and the handlers of each phase run in a fixed sequence. The constructor puts the loop's
 * own work (streams, tasks, tweens) into the same registry as outside hooks, so one set of order
 * numbers ranks both. The time step has to come before the fixed steps, whose accumulator is fed
 * by the delta it computes. Pausing only edits the paused totals, which the next time step
 * subtracts, and a quit request is looked at between frames.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/loop/RealClock.h"
#include "engine/task/UnobservedError.h"

namespace engine::loop {

namespace {

using std::chrono::nanoseconds;

// Float deltas summed in double: without slack, 50 steps of 1/50 s could need a 61st frame at 60 Hz.
constexpr double kStepTolerance = 1e-6;

double Seconds(nanoseconds span) { return static_cast<double>(span.count()) * 1e-9; }

}  // namespace

// The two initial values of 1 are placeholders; the setters in the body validate the options, so a
// bad one throws std::invalid_argument out of the constructor.
FrameLoop::FrameLoop(FrameLoopOptions options)
    : _clock(options.clock ? std::move(options.clock) : std::make_shared<RealClock>()),
      _onHandlerError([](std::exception_ptr error) { task::ReportUnobservedError(error); }),
      _fixedDeltaTime(1),
      _maxFixedSteps(1) {
    SetFixedDeltaTime(options.fixedDeltaTime);
    SetMaxFixedStepsPerFrame(options.maxFixedStepsPerFrame);
    // The first delta is measured from here. Without this reading the first frame would count the
    // clock's whole value, for a steady clock possibly days, as elapsed time.
    _lastReading = _clock->Now();

    _handlers->Add(Phase::Update, HandlerOrder::Streams, [this] { _update->OnNext(rx::Unit{}); });
    _handlers->Add(Phase::Update, HandlerOrder::Tasks, [this] { _scheduler.RunPhase(task::Timing::Update); });
    _handlers->Add(Phase::LateUpdate, HandlerOrder::Streams, [this] { _lateUpdate->OnNext(rx::Unit{}); });
    _handlers->Add(Phase::LateUpdate, HandlerOrder::Tasks,
                   [this] { _scheduler.RunPhase(task::Timing::LateUpdate); });
    _handlers->Add(Phase::Update, HandlerOrder::Tweens,
                   [this] { _tweens.Update(_deltaTime, _unscaledDeltaTime); });
}

// Clears the pointer only if it still names this loop, so destroying another loop leaves the
// current one installed.
FrameLoop::~FrameLoop() {
    if (_current == this) _current = nullptr;
}

FrameLoop& FrameLoop::Current() {
    if (!_current) throw std::logic_error("No frame loop is current");
    return *_current;
}

// The previous loop is saved before the body overwrites it, so nested guards restore correctly
// when they end in reverse order.
FrameLoop::CurrentGuard::CurrentGuard(FrameLoop& loop)
    : _previous(_current), _scheduler(loop._scheduler), _tweens(loop._tweens) {
    _current = &loop;
}

FrameLoop::CurrentGuard::~CurrentGuard() { _current = _previous; }

void FrameLoop::RunFrame() {
    if (_inFrame) throw std::logic_error("FrameLoop::RunFrame is not re-entrant");
    _inFrame = true;
    // Clears the flag on every exit, so an exception leaving the frame doesn't block all later
    // frames as re-entrant.
    struct FrameScope {
        bool& flag;
        ~FrameScope() { flag = false; }
    } scope{_inFrame};

    // Input runs before the time step, so its handlers still see the previous frame's deltas and
    // frame count.
    RunPhase(Phase::Input);
    StepTime();
    RunFixedSteps();
    RunPhase(Phase::PhysicsEvents);
    RunPhase(Phase::Update);
    RunPhase(Phase::LateUpdate);
    RunPhase(Phase::EndOfFrame);
    RunPhase(Phase::Render);
    // The frame began at the time step's reading.
    if (_pacer.TargetFrameRate() > 0) {
        const nanoseconds wait = _pacer.WaitAfterFrame(_lastReading, _clock->Now());
        if (wait > nanoseconds{0}) _clock->WaitFor(wait);
    }
}

int FrameLoop::Run(int frames) {
    int ran = 0;
    while (ran < frames && !_quitRequested) {
        RunFrame();
        ++ran;
    }
    // Also reached when a quit was requested before the call: no frame runs, yet the quit is
    // announced.
    if (_quitRequested) NotifyQuit();
    return ran;
}

void FrameLoop::RunUntilQuit() {
    while (!_quitRequested) RunFrame();
    NotifyQuit();
}

rx::DisposablePtr FrameLoop::AddHandler(Phase phase, int order, std::function<void()> handler) {
    return _handlers->Add(phase, order, std::move(handler));
}

void FrameLoop::SetTimeScale(float scale) {
    // The negated comparison also rejects NaN. Zero is accepted and stops scaled time while
    // unscaled time goes on.
    if (!(scale >= 0) || !std::isfinite(scale)) throw std::invalid_argument("timeScale");
    _timeScale = scale;
}

void FrameLoop::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) throw std::invalid_argument("fixedDeltaTime");
    _fixedDeltaTime = seconds;
}

void FrameLoop::SetMaxFixedStepsPerFrame(int steps) {
    if (steps < 1) throw std::invalid_argument("maxFixedStepsPerFrame");
    _maxFixedSteps = steps;
}

void FrameLoop::SetPaused(bool paused) {
    if (paused == _paused) return;
    const nanoseconds now = _clock->Now();
    if (paused) {
        _pauseStart = now;
    } else {
        _pausedCompleted += std::max(nanoseconds{0}, now - _pauseStart);
    }
    // The state changes before subscribers hear of it, so one that calls back with the same value
    // returns early.
    _paused = paused;
    _pause->OnNext(paused);
}

void FrameLoop::SetFocused(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    _focus->OnNext(focused);
}

void FrameLoop::NotifyQuit() {
    if (_quitNotified) return;
    _quitNotified = true;
    _quit->OnNext(rx::Unit{});
}

// Sums the finished pauses and, while paused, the open one up to `now`.
nanoseconds FrameLoop::PausedTotal(nanoseconds now) const {
    return _pausedCompleted + (_paused ? std::max(nanoseconds{0}, now - _pauseStart) : nanoseconds{0});
}

void FrameLoop::StepTime() {
    _clock->BeginFrame();
    const nanoseconds now = _clock->Now();
    const nanoseconds real = std::max(nanoseconds{0}, now - _lastReading);
    _lastReading = now;
    const nanoseconds pausedTotal = PausedTotal(now);
    // Takes out only the pause time that falls into this frame. If 100 ms passed and a pause began
    // 70 ms in, the total grew by 30 ms and the unscaled delta is 70 ms. The clamp keeps that
    // delta from going negative.
    const nanoseconds paused = std::clamp(pausedTotal - _lastPausedTotal, nanoseconds{0}, real);
    _lastPausedTotal = pausedTotal;

    _realDeltaTime = static_cast<float>(Seconds(real));
    _unscaledDeltaTime = static_cast<float>(Seconds(real - paused));
    _deltaTime = _unscaledDeltaTime * _timeScale;
    _realtimeSinceStartup += Seconds(real);
    ++_frameCount;
    _scheduler.AdvanceTime(_deltaTime, _unscaledDeltaTime, _realDeltaTime);
}

// Carries unused time between frames: with 1/60 s frames and 0.02 s steps, the first frame runs
// none; the second reaches 0.0333, runs one and keeps 0.0133.
void FrameLoop::RunFixedSteps() {
    _fixedStepsThisFrame = 0;
    _fixedAccumulator += _deltaTime;
    while (_fixedAccumulator + kStepTolerance >= _fixedDeltaTime) {
        // With 0.02 s steps and a cap of 8, a 0.49 s frame leaves 0.33 s after the eighth step;
        // only the remainder of 0.01 s is kept.
        if (_fixedStepsThisFrame == _maxFixedSteps) {
            // A frame that fell this far behind drops the backlog instead of spiralling.
            _fixedAccumulator = std::fmod(_fixedAccumulator, static_cast<double>(_fixedDeltaTime));
            // Rounding can leave a remainder just short of a full step, which the tolerance would
            // count as one; it is dropped too.
            if (_fixedAccumulator + kStepTolerance >= _fixedDeltaTime) _fixedAccumulator = 0;
            break;
        }
        _fixedAccumulator -= _fixedDeltaTime;
        ++_fixedStepsThisFrame;
        // Makes DeltaTime() return the fixed delta for the handlers of this step.
        _inFixedStep = true;
        struct StepScope {
            bool& flag;
            ~StepScope() { flag = false; }
        } step{_inFixedStep};
        RunPhase(Phase::FixedUpdate);
    }
}

void FrameLoop::RunPhase(Phase phase) { _handlers->Run(phase, _onHandlerError); }

}  // namespace engine::loop
