/*
 * Plays child tweens and callbacks placed on one timeline. The building methods give each entry a
 * start and a span and stretch the duration to cover it, until Startup sorts the entries. From
 * then on the base class calls ApplyLoop, which turns loop time into a timeline position, and
 * MoveTimeline carries the children from the old position to the new one. Children are driven
 * through the base's private MoveTo, ResetToStart and KillNested, since their public controls do
 * nothing while nested.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::tween {

TweenSequence::TweenSequence() { SetEase(Ease::Linear); }

void TweenSequence::EnsureEditable() const {
    if (IsStarted()) throw std::logic_error("A sequence cannot change once it has started");
    if (!IsActive()) throw std::logic_error("A killed sequence cannot change");
}

// Every check comes before MarkNested, so a rejected tween is left unchanged. The returned span
// includes delay and loops: 0.5 s delay and 2 loops of 1 s give 2.5.
float TweenSequence::Adopt(const TweenPtr& tween) {
    EnsureEditable();
    if (!tween) throw std::invalid_argument("A sequence cannot hold a null tween");
    if (tween.get() == this) throw std::invalid_argument("A sequence cannot hold itself");
    if (tween->IsNested()) throw std::invalid_argument("The tween is already in a sequence");
    if (!tween->IsActive()) throw std::invalid_argument("A killed tween cannot join a sequence");
    if (tween->IsStarted()) throw std::invalid_argument("A tween that has started cannot join a sequence");
    const float span = tween->FullSpan();
    if (std::isinf(span)) throw std::invalid_argument("A tween with endless loops cannot join a sequence");
    tween->MarkNested();
    return span;
}

void TweenSequence::Add(Entry entry) {
    _lastStart = entry.start;
    // The duration is the latest end, not a sum: appending 2 s and joining 3 s gives 3, and the
    // next Append starts at 3.
    SetDurationInternal(std::max(Duration(), entry.start + entry.span));
    _entries.push_back(std::move(entry));
}

TweenSequence& TweenSequence::Append(const TweenPtr& tween) {
    const float span = Adopt(tween);
    Add({Duration(), span, tween, nullptr});
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenPtr& tween) {
    const float span = Adopt(tween);
    Add({_lastStart, span, tween, nullptr});
    return *this;
}

TweenSequence& TweenSequence::Insert(float time, const TweenPtr& tween) {
    const float span = Adopt(tween);
    Add({std::max(0.0f, time), span, tween, nullptr});
    return *this;
}

TweenSequence& TweenSequence::Prepend(const TweenPtr& tween) {
    const float span = Adopt(tween);
    // Shifts what is there to make room at 0: an entry at 0 lasting 2 s, with 1 s prepended, moves
    // to 1 and the duration becomes 3.
    PrependInterval(span);
    Add({0, span, tween, nullptr});
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    EnsureEditable();
    // A later Join starts together with the interval, not after it: on a 2 s sequence,
    // AppendInterval(1) then Join places the tween at 2.
    _lastStart = Duration();
    SetDurationInternal(Duration() + std::max(0.0f, seconds));
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    EnsureEditable();
    seconds = std::max(0.0f, seconds);
    for (Entry& entry : _entries) entry.start += seconds;
    _lastStart = 0;
    SetDurationInternal(Duration() + seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(TweenCallback callback) {
    EnsureEditable();
    Add({Duration(), 0, nullptr, std::move(callback)});
    return *this;
}

TweenSequence& TweenSequence::JoinCallback(TweenCallback callback) {
    EnsureEditable();
    Add({_lastStart, 0, nullptr, std::move(callback)});
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float time, TweenCallback callback) {
    EnsureEditable();
    Add({std::max(0.0f, time), 0, nullptr, std::move(callback)});
    return *this;
}

void TweenSequence::Startup() {
    // Time order, insertion order among equals, so later elements win where they overlap.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.start < b.start; });
    // Lies before every valid time, so that callbacks placed at 0 count as crossed by the first
    // move.
    _timeline = -1;
}

bool TweenSequence::ApplyLoop(int loopIndex, float localTime, bool fireCallbacks) {
    const float duration = Duration();
    // Without duration the progress is 1, which avoids dividing by zero.
    float progress = duration > 0 ? localTime / duration : 1;
    // Half a second into a mirrored 2 s loop, 0.25 becomes 0.75, which is timeline position 1.5.
    if (LoopIsMirrored(loopIndex)) progress = 1 - progress;
    if (GetEase() != Ease::Linear && progress > 0 && progress < 1) progress = EasedProgress(progress);
    // Curves that overshoot leave the 0 to 1 range; the clamp holds the timeline at its ends
    // meanwhile.
    return MoveTimeline(std::clamp(progress * duration, 0.0f, duration), fireCallbacks);
}

bool TweenSequence::MoveTimeline(float target, bool fireCallbacks) {
    const float from = _timeline;
    if (target == from) return true;
    const std::uint32_t generation = Generation();
    if (target > from) {
        for (Entry& entry : _entries) {
            // Relies on the sort in Startup: no later entry can start sooner.
            if (entry.start > target) break;
            if (entry.tween) {
                if (entry.start + entry.span < from) continue;
                // A child passed over in one step still lands on its end: start 1, span 2 and
                // target 4 give MoveTo(2).
                entry.tween->MoveTo(std::clamp(target - entry.start, 0.0f, entry.span), fireCallbacks);
            } else if (entry.start > from && fireCallbacks) {
                // Fires for starts after from, up to and including target. A callback at 1 runs on
                // the step from 0.5 to 1 and not again from 1 to 1.5.
                entry.callback();
            }
            if (!StillCurrent(generation)) return false;
        }
    } else {
        // Walked in reverse, so that where children overlap the earlier one writes last, undoing
        // the forward order.
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            Entry& entry = *it;
            if (entry.start > from) continue;
            if (entry.tween) {
                // A child that never started has changed nothing, so going backwards must not
                // start it.
                if (entry.start + entry.span < target || !entry.tween->IsStarted()) continue;
                entry.tween->MoveTo(std::clamp(target - entry.start, 0.0f, entry.span), fireCallbacks);
            } else if (entry.start >= target && entry.start < from && fireCallbacks) {
                // Here target is included and from is not, so a callback at the turning point of a
                // yoyo does not run twice.
                entry.callback();
            }
            if (!StillCurrent(generation)) return false;
        }
    }
    // Reached only if no callback killed or moved the sequence; otherwise it would overwrite the
    // -1 left by a rewind.
    _timeline = target;
    return true;
}

void TweenSequence::OnLoopWrapped(int nextLoop) {
    // Next to a mirrored loop the timeline simply turns round where it stands. With Yoyo one of
    // two neighbouring loops is always mirrored, so only the other loop types reset here.
    if (LoopIsMirrored(nextLoop) || LoopIsMirrored(nextLoop - 1)) return;
    ResetChildren();
}

// Unlike the base version, puts the timeline before 0 rather than at 0, so callbacks at 0 run
// again on replay.
void TweenSequence::ResetContent() { ResetChildren(); }

void TweenSequence::ResetChildren() {
    // Backwards, so that an element that starts earlier has the last word on a shared target.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (it->tween && it->tween->IsStarted()) it->tween->ResetToStart();
    }
    _timeline = -1;
}

void TweenSequence::OnKilled() {
    for (Entry& entry : _entries) {
        // Runs before the sequence's own OnKill, so the children's OnKill callbacks come first.
        if (entry.tween) entry.tween->KillNested();
    }
}

void TweenSequence::ReleaseResources() {
    Tween::ReleaseResources();
    for (Entry& entry : _entries) {
        // The manager drops nested tweens from its list, so the release has to be passed on from
        // here.
        if (entry.tween) entry.tween->ReleaseResources();
    }
    _entries.clear();
}

}  // namespace engine::tween
