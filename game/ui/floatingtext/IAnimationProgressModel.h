#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"

namespace qf {

// Whether any animation is running, from counted ids, recomputed once a frame; and two event
// channels for board and tile animations.
class IAnimationProgressModel {
  public:
    virtual ~IAnimationProgressModel() = default;

    virtual engine::rx::ReadOnlyReactiveProperty<bool> AnyAnimationInProgress() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> BoardLoaded() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> TileAnimationStarted() const = 0;
    // A new id, never handed out before.
    virtual int Start() = 0;
    // One occurrence; ids not held are ignored.
    virtual void Remove(int progressId) = 0;
    virtual void PublishBoardMounted() = 0;
    virtual void PublishTileAnimationStarted() = 0;
};

}  // namespace qf
