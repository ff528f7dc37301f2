#pragma once

#include <memory>

#include "engine/rx/Disposable.h"

namespace qf {

// Who asks for a change of game speed. The kinds only name requests for inspection; every live
// request counts, whatever its kind.
enum class TimeScaleLayer : int {
    Pause = 0,       // the pause panel, the application pause
    HitStop = 1,     // one frozen frame after an ordinary kill
    SlowMotion = 2,  // the last kill of a level
};

// One live request for a speed factor. Disposing it takes the factor back out; a factor may
// change while it lives (a ramp back to normal speed).
class ITimeScaleRequest : public engine::rx::IDisposable {
  public:
    virtual TimeScaleLayer Layer() const = 0;
    virtual float Scale() const = 0;
    // Negative or non-finite factors throw std::invalid_argument. No effect once disposed.
    virtual void SetScale(float scale) = 0;
    virtual bool IsDisposed() const = 0;
};

// The one writer of the engine's time scale: the scale in force is the product of every live
// request, 1 without any. A hit-stop over a slow motion freezes the game for its frame and then
// leaves the slow motion as it was; a pause during a slow motion ends in the slow motion.
class ITimeScaleService {
  public:
    virtual ~ITimeScaleService() = default;

    virtual float TimeScale() const = 0;
    virtual std::shared_ptr<ITimeScaleRequest> Request(TimeScaleLayer layer, float scale) = 0;
    virtual bool HasRequest(TimeScaleLayer layer) const = 0;
    // Ends every request: what a scene switch does, so no level's speed outlives it.
    virtual void Reset() = 0;
};

}  // namespace qf
