#pragma once

#include <cstddef>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine::tween {

// Owns and advances every tween that is not nested in a sequence. The frame loop calls
// Update once per frame; the factories of Tweens.h register with Current(). Main thread only.
class TweenManager {
  public:
    TweenManager();
    // Tweens still held are stopped without callbacks: their targets may already be gone.
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager factories use: the one set by the innermost live CurrentScope, else a
    // process-wide one.
    static TweenManager& Current();

    // Makes a manager current for its lifetime, so that a test or a tool drives its own tweens.
    class CurrentScope {
      public:
        explicit CurrentScope(TweenManager& manager);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

      private:
        TweenManager* _previous;
    };

    // Tweens added during Update, from callbacks, first advance in the next Update.
    void Update(float scaledDelta, float unscaledDelta);
    void Add(TweenPtr tween);
    void KillAll(bool complete = false);
    // Live tweens this manager drives (paused and completed-but-kept ones included).
    std::size_t ActiveCount() const;

  private:
    void Compact();

    std::vector<TweenPtr> _tweens;
    std::vector<TweenPtr> _removed;  // kept for its capacity: removal allocates nothing per frame
    int _updateDepth = 0;
    bool _dirty = false;
};

}  // namespace engine::tween
