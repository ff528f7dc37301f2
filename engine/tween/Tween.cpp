/*
 * Turns elapsed time into a loop number and a time inside that loop, and reports starts, steps and
 * ends to callbacks and listeners. Time comes in through Advance, or from a sequence through
 * MoveTo, which starts the tween after its delay and hands the state to show to the virtual
 * ApplyLoop. Killing, completing and rewinding raise _generation, and a MoveTo already on the
 * stack compares it after its callbacks and stops on a mismatch. A killed tween keeps its
 * callbacks until ReleaseResources runs.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tween {

Tween::Tween() = default;

// Listeners are held as bare pointers and would wait forever if the list vanished without a word
// to them.
Tween::~Tween() { AbandonEndListeners(); }

Tween& Tween::SetEase(Ease ease, float overshoot) {
    _ease = ease;
    _overshoot = overshoot;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    _ease = ease;
    _overshoot = amplitude;
    _period = period;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    // Every negative count is stored as -1, so -3 is endless too, and 0 becomes 1.
    _loops = loops < 0 ? -1 : std::max(1, loops);
    _loopType = loopType;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    _timeType = unscaled ? time::TimeType::Unscaled : time::TimeType::Scaled;
    return *this;
}

Tween& Tween::SetTimeType(time::TimeType timeType) {
    _timeType = timeType;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    _relative = relative;
    return *this;
}

Tween& Tween::OnStart(TweenCallback callback) {
    _onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnPlay(TweenCallback callback) {
    _onPlay = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(TweenCallback callback) {
    _onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(TweenCallback callback) {
    _onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(TweenCallback callback) {
    _onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(TweenCallback callback) {
    _onKill = std::move(callback);
    return *this;
}

float Tween::EasedProgress(float progress) const { return Evaluate(_ease, progress, _overshoot, _period); }

// A tween without duration ends at once even when its loops are endless, as it has no time to
// repeat.
bool Tween::HasFiniteEnd() const { return _loops > 0 || _duration <= 0; }

float Tween::FullSpan() const {
    if (_duration <= 0) return _delay;
    if (_loops < 0) return std::numeric_limits<float>::infinity();
    return _delay + _duration * static_cast<float>(_loops);
}

float Tween::Elapsed(bool includeLoops) const {
    const float elapsed = std::max(0.0f, _position - _delay);
    if (includeLoops || _duration <= 0) return elapsed;
    // At the very end the subtraction below would give 0: with 3 loops of 2 s, 6 - 2 * 3. The full
    // loop length is returned instead.
    if (HasFiniteEnd() && _completedLoops >= _loops) return _duration;
    return elapsed - _duration * static_cast<float>(_completedLoops);
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops || _duration <= 0) return _duration;
    return FullSpan() - _delay;
}

// A negative delta counts as 0, so the frame loop cannot play a tween backwards; only MoveTo can.
void Tween::Advance(float delta) { MoveTo(_position + std::max(0.0f, delta), true); }

// Returns false once a callback has killed, completed or rewound the tween; the caller must then
// leave its state alone.
bool Tween::MoveTo(float position, bool fireCallbacks) {
    position = std::clamp(position, 0.0f, FullSpan());
    // An unstarted tween goes on even at an unchanged position, since one without delay has to
    // start at position 0.
    if (_started && position == _position) return true;
    _position = position;
    const std::uint32_t generation = _generation;
    if (!_started) {
        // Start values are read only once the delay is over.
        if (position < _delay) return true;
        _started = true;
        Startup();
        if (fireCallbacks && !Invoke(_onStart, generation)) return false;
    }
    if (_playPending && position >= _delay) {
        _playPending = false;
        if (fireCallbacks && !Invoke(_onPlay, generation)) return false;
    }

    const bool finite = HasFiniteEnd();
    const int loops = _loops > 0 ? _loops : 1;
    const float elapsed = std::max(0.0f, position - _delay);
    int completed = 0;
    int loop = 0;
    float local = 0;
    if (_duration <= 0) {
        completed = loops;
        loop = loops - 1;
    } else if (finite && elapsed >= _duration * static_cast<float>(loops)) {
        completed = loops;
        loop = loops - 1;
        local = _duration;
    } else {
        // Most frames stay inside the loop of the previous frame: no division needed.
        completed = _completedLoops;
        // With 3 loops of 2 s and elapsed 5 coming from loop 0, local is 5, so the division gives
        // completed 2 and local 1. The loop below then shows the ends of loops 0 and 1 before loop
        // 2 is shown at 1 s.
        local = elapsed - _duration * static_cast<float>(completed);
        if (local < 0 || local >= _duration) {
            completed = static_cast<int>(std::floor(elapsed / _duration));
            local = elapsed - _duration * static_cast<float>(completed);
        }
        // Rounding can leave local at a full duration after the division; that moment belongs to
        // the start of the next loop.
        if (local >= _duration) {
            ++completed;
            local = 0;
        }
        loop = completed;
    }

    // Loop ends crossed in this step; the end of the last loop is handled below.
    for (int k = _completedLoops; k < completed && !(finite && k == loops - 1); ++k) {
        if (!ApplyLoop(k, _duration, fireCallbacks)) return false;
        // Stored before the callback, so that OnStepComplete reads a count that includes the loop
        // just ended.
        _completedLoops = k + 1;
        if (fireCallbacks && !Invoke(_onStepComplete, generation)) return false;
        OnLoopWrapped(k + 1);
    }
    if (!ApplyLoop(loop, local, fireCallbacks)) return false;
    const int previouslyCompleted = _completedLoops;
    _completedLoops = completed;
    if (fireCallbacks && !Invoke(_onUpdate, generation)) return false;

    const bool atEnd = finite && completed == loops;
    if (!atEnd) {
        // Moving back from the end, as a yoyo sequence does with its children, reopens the tween
        // so that it can complete again.
        _complete = false;
        return true;
    }
    if (previouslyCompleted < completed && fireCallbacks && !Invoke(_onStepComplete, generation))
        return false;
    if (_complete) return true;
    _complete = true;
    const bool current = !fireCallbacks || Invoke(_onComplete, generation);
    // Told even when OnComplete restarted the tween, because it did complete. If OnComplete killed
    // it, the kill has already emptied the list.
    NotifyEnd();
    if (!current || !StillCurrent(generation)) return false;
    // A nested tween stays alive at its end, since its sequence may play it again in a later loop.
    if (_autoKill && !_nested) {
        KillInternal();
        return false;
    }
    return true;
}

// Leaves _started set, so a replay reuses the start values already read and does not call OnStart
// again.
void Tween::ResetToStart() {
    ++_generation;
    ResetContent();
    _position = 0;
    _completedLoops = 0;
    _complete = false;
}

void Tween::ResetContent() {
    // Before the start there are no start values to show.
    if (_started) ApplyLoop(0, 0, false);
}

void Tween::Kill(bool complete) {
    if (!_active || _nested) return;
    if (complete) {
        Complete(true);
        // Auto-kill or a callback may have killed it during Complete; going on would call OnKill a
        // second time.
        if (!_active) return;
    }
    KillInternal();
}

void Tween::KillInternal() {
    _active = false;
    // Makes a MoveTo that is running further up the stack stop after its current callback.
    ++_generation;
    OnKilled();
    if (_onKill) _onKill();
    NotifyEnd();
}

void Tween::KillNested() {
    if (!_active) return;
    KillInternal();
}

void Tween::MarkNested() {
    _nested = true;
    // Drops any delay already waited under the manager; the sequence counts the child's time from
    // 0.
    _position = 0;
}

void Tween::Complete(bool withCallbacks) {
    if (!_active || _nested || _complete) return;
    ++_generation;
    const std::uint32_t generation = _generation;
    if (HasFiniteEnd()) {
        MoveTo(FullSpan(), withCallbacks);
        return;
    }
    // Endless loops end with the loop that is playing.
    const float end = _delay + _duration * static_cast<float>(_completedLoops + 1);
    // Stops just short of the loop end, because MoveTo would take the exact end as the start of
    // the next loop. With 2 s loops, no delay and 3 completed, end is 8: this moves to 7.9998,
    // then loop 3 is shown at its full 2 s.
    if (!MoveTo(end - _duration * 1e-4f, withCallbacks)) return;
    if (!ApplyLoop(_completedLoops, _duration, withCallbacks)) return;
    _position = end;
    _complete = true;
    const bool current = !withCallbacks || Invoke(_onComplete, generation);
    NotifyEnd();
    if (current && StillCurrent(generation) && _autoKill) KillInternal();
}

void Tween::Pause() {
    if (!_active || _nested) return;
    _playing = false;
}

void Tween::Play() {
    if (!_active || _nested || _playing) return;
    _playing = true;
    // OnPlay is not called here but by the next MoveTo that reaches the end of the delay.
    _playPending = true;
}

void Tween::Rewind(bool includeDelay) {
    if (!_active || _nested) return;
    ResetToStart();
    // Placing the position at the end of the delay makes the next play skip the wait.
    if (!includeDelay) _position = _delay;
    _playing = false;
}

void Tween::Restart(bool includeDelay) {
    if (!_active || _nested) return;
    Rewind(includeDelay);
    Play();
}

void Tween::AddEndListener(TweenEndListener& listener) {
    if (!_active || _complete) {
        listener.OnTweenEnded();
        return;
    }
    _endListeners.push_back(&listener);
}

void Tween::RemoveEndListener(TweenEndListener& listener) noexcept {
    if (_notifyingEnd > 0) {
        // Erasing would shift the entries that NotifyEnd is walking by index, and one could be
        // skipped.
        std::replace(_endListeners.begin(), _endListeners.end(), &listener,
                     static_cast<TweenEndListener*>(nullptr));
    } else {
        std::erase(_endListeners, &listener);
    }
}

void Tween::NotifyEnd() {
    if (_endListeners.empty()) return;
    // Listeners resume waiting code, which may add, remove or end this tween's waits again.
    ++_notifyingEnd;
    const std::size_t count = _endListeners.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Emptied before the call, so a nested end cannot tell the same listener twice. Indexing,
        // unlike iterators, survives a list that grows during the call.
        TweenEndListener* listener = std::exchange(_endListeners[i], nullptr);
        if (listener) listener->OnTweenEnded();
    }
    if (--_notifyingEnd == 0) std::erase(_endListeners, nullptr);
}

void Tween::AbandonEndListeners() noexcept {
    ++_notifyingEnd;
    // The size is read on each pass, so a listener added meanwhile is let go too, while NotifyEnd
    // leaves it waiting.
    for (std::size_t i = 0; i < _endListeners.size(); ++i) {
        TweenEndListener* listener = std::exchange(_endListeners[i], nullptr);
        if (listener) listener->OnTweenAbandoned();
    }
    if (--_notifyingEnd == 0) _endListeners.clear();
}

void Tween::ReleaseResources() {
    _onStart = nullptr;
    _onPlay = nullptr;
    _onUpdate = nullptr;
    _onStepComplete = nullptr;
    _onComplete = nullptr;
    _onKill = nullptr;
    AbandonEndListeners();
}

}  // namespace engine::tween
