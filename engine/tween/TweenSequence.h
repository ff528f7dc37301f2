#pragma once

#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

// A timeline of tweens, intervals and callbacks, played as one tween. Nested tweens are driven
// only by the sequence; each reads its start values when the timeline first reaches it and
// keeps them for every later loop, rewind and restart. Build the timeline before the sequence
// starts (before the first manager update after creating it); changing it later throws
// std::logic_error. Its own ease (Linear by default) bends the whole timeline.
// Callbacks fire when playback crosses their time in either direction (a yoyo loop runs them
// backwards too), never on rewind.
class TweenSequence final : public Tween {
  public:
    // Prefer Sequence() of Tweens.h: a sequence built here is driven by no manager.
    TweenSequence();

    // At the current end of the timeline.
    TweenSequence& Append(const TweenPtr& tween);
    // At the start time of the last appended, joined or inserted element.
    TweenSequence& Join(const TweenPtr& tween);
    TweenSequence& Insert(float time, const TweenPtr& tween);
    // At time 0, moving everything already there later by the tween's length.
    TweenSequence& Prepend(const TweenPtr& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& PrependInterval(float seconds);
    TweenSequence& AppendCallback(TweenCallback callback);
    TweenSequence& JoinCallback(TweenCallback callback);
    TweenSequence& InsertCallback(float time, TweenCallback callback);

  protected:
    void Startup() override;
    bool ApplyLoop(int loopIndex, float localTime, bool fireCallbacks) override;
    void OnLoopWrapped(int nextLoop) override;
    void ResetContent() override;
    void OnKilled() override;
    void ReleaseResources() override;

  private:
    struct Entry {
        float start = 0;
        float span = 0;
        TweenPtr tween;
        TweenCallback callback;
    };

    void EnsureEditable() const;
    float Adopt(const TweenPtr& tween);
    void Add(Entry entry);
    bool MoveTimeline(float target, bool fireCallbacks);
    void ResetChildren();

    std::vector<Entry> _entries;
    float _lastStart = 0;
    // -1 before a loop has shown anything, so that callbacks at time 0 fire on the way in.
    float _timeline = -1;
};

using SequencePtr = std::shared_ptr<TweenSequence>;

}  // namespace engine::tween
