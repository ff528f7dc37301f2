#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/time/TimeType.h"
#include "engine/tween/Ease.h"

namespace engine::tween {

// Restart jumps back to the start each loop; Yoyo plays every second loop backwards;
// Incremental carries on from where the previous loop ended (value tweens only; a sequence
// treats it as Restart).
enum class LoopType { Restart, Yoyo, Incremental };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;
using TweenCallback = std::function<void()>;

// Hears once that a tween ended, for awaiting a tween without taking its callbacks. The tween keeps
// only a pointer, so waiting costs no allocation; a listener that goes away first must remove
// itself.
class TweenEndListener {
  public:
    // The tween completed or was killed, whichever came first.
    virtual void OnTweenEnded() = 0;
    // The tween let go without ending: its manager went away, or the tween itself did.
    virtual void OnTweenAbandoned() = 0;

  protected:
    ~TweenEndListener() = default;
};

// Base of value tweens and sequences. A tween is created playing, waits its delay, reads
// its start values when it actually starts, then runs `Duration()` seconds per loop.
// Defaults: ease kDefaultEase (sequences: Linear), no delay, one loop, scaled time,
// auto-kill on (the tween is killed once it completes).
//
// Callback order within one step: OnStart (first start only), OnPlay (each time it starts
// or resumes playing), OnUpdate, OnStepComplete (end of each loop), OnComplete, OnKill.
// Callbacks may create, kill, complete or restart any tween, this one included; they must
// not replace the callback that is running.
//
// A tween nested in a sequence is driven by it: Kill, Complete, Pause, Play, Rewind and
// Restart on the nested tween do nothing; it is killed with its sequence.
//
// A killed tween lets go of its callbacks and targets at the next manager Update, so a callback
// may hold its own tween's handle without keeping it alive.
class Tween : public rx::IDisposable {
  public:
    ~Tween() override;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    Tween& SetEase(Ease ease, float amplitude, float period);
    Tween& SetDelay(float seconds);
    // loops: -1 for endless. A loop count below 1 other than -1 counts as 1.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    Tween& SetUpdate(bool unscaled);
    // Real time advances by the unscaled delta of the frame.
    Tween& SetTimeType(time::TimeType timeType);
    Tween& SetAutoKill(bool autoKill);
    // The end value counts from the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);

    Tween& OnStart(TweenCallback callback);
    Tween& OnPlay(TweenCallback callback);
    Tween& OnUpdate(TweenCallback callback);
    Tween& OnStepComplete(TweenCallback callback);
    Tween& OnComplete(TweenCallback callback);
    Tween& OnKill(TweenCallback callback);

    // complete = true first jumps to the end with callbacks (OnComplete included).
    void Kill(bool complete = false);
    // Jumps to the end of the last loop (for endless loops: of the current loop) and marks the
    // tween complete; auto-kill then kills it.
    void Complete(bool withCallbacks = true);
    void Pause();
    void Play();
    // Back to the start values (when started) and paused. Start values are not read again.
    void Rewind(bool includeDelay = true);
    void Restart(bool includeDelay = true);
    void Dispose() override { Kill(); }

    bool IsActive() const { return _active; }
    bool IsPlaying() const { return _active && _playing && !_complete; }
    bool IsComplete() const { return _complete; }
    bool IsStarted() const { return _started; }
    bool IsNested() const { return _nested; }

    // Seconds played after the delay; includeLoops = false gives the time inside the current loop.
    float Elapsed(bool includeLoops = true) const;
    // One loop, or every loop (infinity for endless loops).
    float Duration(bool includeLoops = false) const;
    float Delay() const { return _delay; }
    int Loops() const { return _loops; }
    int CompletedLoops() const { return _completedLoops; }
    LoopType GetLoopType() const { return _loopType; }
    Ease GetEase() const { return _ease; }
    time::TimeType GetTimeType() const { return _timeType; }
    bool IsAutoKill() const { return _autoKill; }
    bool IsRelative() const { return _relative; }

    // Told once, when the tween next completes or is killed; a tween that already ended tells it at
    // once. A listener added while the tween is telling its listeners waits for the next end.
    void AddEndListener(TweenEndListener& listener);
    void RemoveEndListener(TweenEndListener& listener) noexcept;

  protected:
    Tween();

    void SetDurationInternal(float duration) { _duration = duration; }
    float EasedProgress(float progress) const;
    bool LoopIsMirrored(int loopIndex) const { return _loopType == LoopType::Yoyo && loopIndex % 2 == 1; }

    // Reads the lazy start values.
    virtual void Startup() = 0;
    // Shows the state at `localTime` seconds into loop `loopIndex`. Returns false when a callback
    // killed or moved this tween, so the caller must stop.
    virtual bool ApplyLoop(int loopIndex, float localTime, bool fireCallbacks) = 0;
    // After the end of loop `nextLoop - 1`, before `nextLoop` plays.
    virtual void OnLoopWrapped(int nextLoop) { (void)nextLoop; }
    // Back to the state before the first loop, without callbacks.
    virtual void ResetContent();
    virtual void OnKilled() {}
    // Drops every callback and target so that captured handles cannot keep each other alive.
    virtual void ReleaseResources();

    bool StillCurrent(std::uint32_t generation) const { return _active && generation == _generation; }
    std::uint32_t Generation() const { return _generation; }
    bool Invoke(const TweenCallback& callback, std::uint32_t generation) {
        if (callback) callback();
        return StillCurrent(generation);
    }

  private:
    friend class TweenManager;
    friend class TweenSequence;

    bool MoveTo(float position, bool fireCallbacks);
    void ResetToStart();
    void KillNested();
    void MarkNested();
    float FullSpan() const;

    void Advance(float delta);
    void KillInternal();
    void NotifyEnd();
    void AbandonEndListeners() noexcept;
    bool HasFiniteEnd() const;

    float _duration = 0;
    float _delay = 0;
    float _position = 0;  // seconds since creation or rewind, delay included
    int _loops = 1;
    int _completedLoops = 0;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = kDefaultEase;
    float _overshoot = kDefaultOvershoot;
    float _period = 0;
    time::TimeType _timeType = time::TimeType::Scaled;
    std::uint32_t _generation = 0;
    bool _active = true;
    bool _playing = true;
    bool _playPending = true;
    bool _started = false;
    bool _complete = false;
    bool _autoKill = true;
    bool _relative = false;
    bool _nested = false;

    TweenCallback _onStart;
    TweenCallback _onPlay;
    TweenCallback _onUpdate;
    TweenCallback _onStepComplete;
    TweenCallback _onComplete;
    TweenCallback _onKill;
    // Kept across ends for its capacity; an entry is emptied rather than erased while the list is
    // being told, and the gaps are closed once the outermost telling is over.
    std::vector<TweenEndListener*> _endListeners;
    int _notifyingEnd = 0;
};

}  // namespace engine::tween
