#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "engine/loop/Clock.h"
#include "engine/loop/FramePacer.h"
#include "engine/loop/HandlerRegistry.h"
#include "engine/loop/Phase.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/task/Scheduler.h"
#include "engine/tween/TweenManager.h"

namespace engine::loop {

struct FrameLoopOptions {
    // Null: a RealClock. Headless runs pass a VirtualClock.
    std::shared_ptr<IClock> clock;
    float fixedDeltaTime = 1.0f / 50;
    int maxFixedStepsPerFrame = 8;
};

// One frame: input -> time -> fixed steps -> physics events -> Update -> LateUpdate -> end of frame
// -> render. Update runs the OnUpdate subscribers, the hooks, the coroutine continuations and the
// tweens, in that order (see HandlerOrder); LateUpdate likewise without tweens. Main thread only.
// Coroutines wait on Scheduler::Current() and tweens register with TweenManager::Current(), so
// whoever runs the loop installs a CurrentGuard.
class FrameLoop {
  public:
    explicit FrameLoop(FrameLoopOptions options = {});
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The loop the engine's own modules use. Throws std::logic_error if none is installed.
    static FrameLoop& Current();
    static bool HasCurrent() noexcept { return _current != nullptr; }

    // Installs the loop, its scheduler and its tween manager as the current ones for its lifetime.
    class CurrentGuard {
      public:
        explicit CurrentGuard(FrameLoop& loop);
        ~CurrentGuard();
        CurrentGuard(const CurrentGuard&) = delete;
        CurrentGuard& operator=(const CurrentGuard&) = delete;

      private:
        FrameLoop* _previous;
        task::Scheduler::CurrentGuard _scheduler;
        tween::TweenManager::CurrentScope _tweens;
    };

    void RunFrame();
    // Runs up to `frames` frames, fewer if a quit is requested; returns how many ran. A requested
    // quit is then announced on OnApplicationQuit.
    int Run(int frames);
    void RunUntilQuit();

    // Hooks run in ascending order within their phase. Dispose the result to remove the hook.
    rx::DisposablePtr AddHandler(Phase phase, int order, std::function<void()> handler);
    rx::DisposablePtr AddHandler(Phase phase, std::function<void()> handler) {
        return AddHandler(phase, HandlerOrder::Ticks, std::move(handler));
    }

    // Time of the current frame. Inside a fixed step DeltaTime is the fixed delta.
    float DeltaTime() const noexcept { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const noexcept { return _unscaledDeltaTime; }
    float RealDeltaTime() const noexcept { return _realDeltaTime; }
    double RealtimeSinceStartup() const noexcept { return _realtimeSinceStartup; }
    std::uint64_t FrameCount() const noexcept { return _frameCount; }
    std::chrono::system_clock::time_point UtcNow() const { return _clock->UtcNow(); }

    float TimeScale() const noexcept { return _timeScale; }
    void SetTimeScale(float scale);
    float FixedDeltaTime() const noexcept { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);
    int MaxFixedStepsPerFrame() const noexcept { return _maxFixedSteps; }
    void SetMaxFixedStepsPerFrame(int steps);
    int FixedStepsThisFrame() const noexcept { return _fixedStepsThisFrame; }

    // Frames per second the loop holds itself to: after rendering, a frame that was quicker than
    // that waits out the rest on its clock (a real clock sleeps, a virtual one never waits). 0 or
    // less, the default: no target.
    void SetTargetFrameRate(int framesPerSecond) noexcept { _pacer.SetTargetFrameRate(framesPerSecond); }
    int TargetFrameRate() const noexcept { return _pacer.TargetFrameRate(); }

    // Application events.
    rx::Observable<rx::Unit> OnUpdate() const { return _update; }
    rx::Observable<rx::Unit> OnLateUpdate() const { return _lateUpdate; }
    rx::Observable<bool> OnApplicationFocus() const { return _focus; }
    rx::Observable<bool> OnApplicationPause() const { return _pause; }
    rx::Observable<rx::Unit> OnApplicationQuit() const { return _quit; }

    // While paused, unscaled and scaled time stand still; real time and UTC go on. Each change is
    // announced once, inside the call.
    void SetPaused(bool paused);
    bool IsPaused() const noexcept { return _paused; }
    void SetFocused(bool focused);
    bool IsFocused() const noexcept { return _focused; }

    // The current frame still completes; Run and RunUntilQuit stop after it.
    void RequestQuit() noexcept { _quitRequested = true; }
    bool IsQuitRequested() const noexcept { return _quitRequested; }
    // Announces OnApplicationQuit, once per loop.
    void NotifyQuit();

    task::Scheduler& TaskScheduler() noexcept { return _scheduler; }
    tween::TweenManager& Tweens() noexcept { return _tweens; }
    IClock& Clock() noexcept { return *_clock; }

  private:
    void StepTime();
    void RunFixedSteps();
    void RunPhase(Phase phase);
    std::chrono::nanoseconds PausedTotal(std::chrono::nanoseconds now) const;

    static inline FrameLoop* _current = nullptr;

    std::shared_ptr<IClock> _clock;
    std::shared_ptr<HandlerRegistry> _handlers = std::make_shared<HandlerRegistry>();
    std::function<void(std::exception_ptr)> _onHandlerError;

    std::shared_ptr<rx::Subject<rx::Unit>> _update = std::make_shared<rx::Subject<rx::Unit>>();
    std::shared_ptr<rx::Subject<rx::Unit>> _lateUpdate = std::make_shared<rx::Subject<rx::Unit>>();
    std::shared_ptr<rx::Subject<bool>> _focus = std::make_shared<rx::Subject<bool>>();
    std::shared_ptr<rx::Subject<bool>> _pause = std::make_shared<rx::Subject<bool>>();
    std::shared_ptr<rx::Subject<rx::Unit>> _quit = std::make_shared<rx::Subject<rx::Unit>>();

    FramePacer _pacer;
    std::chrono::nanoseconds _lastReading{0};
    std::chrono::nanoseconds _pauseStart{0};
    std::chrono::nanoseconds _pausedCompleted{0};
    std::chrono::nanoseconds _lastPausedTotal{0};
    double _realtimeSinceStartup = 0;
    double _fixedAccumulator = 0;
    std::uint64_t _frameCount = 0;
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    float _realDeltaTime = 0;
    float _timeScale = 1;
    float _fixedDeltaTime;
    int _maxFixedSteps;
    int _fixedStepsThisFrame = 0;
    bool _inFrame = false;
    bool _inFixedStep = false;
    bool _paused = false;
    bool _focused = true;
    bool _quitRequested = false;
    bool _quitNotified = false;

    // Destroyed before the scheduler: stopping a tween may end a wait on it.
    tween::TweenManager _tweens;
    // Last, so it is destroyed first: the waits it cancels unwind while the rest of the loop exists.
    task::Scheduler _scheduler;
};

}  // namespace engine::loop
