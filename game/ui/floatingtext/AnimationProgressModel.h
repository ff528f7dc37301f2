/*
 * Combines a polled state with two direct event channels. Callers pair each Start with a Remove of
 * the id it returned; an id that is never removed keeps the flag true at every later tick.
 */
#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/foundation/logging/ILogger.h"
#include "game/ui/floatingtext/IAnimationProgressModel.h"

namespace qf {

// The flag follows the id list at each tick, so a Start and Remove within one frame never
// show as an animation.
class AnimationProgressModel final : public IAnimationProgressModel,
                                     public engine::di::ITickable,
                                     public engine::rx::IDisposable {
  public:
    using Interfaces = std::tuple<IAnimationProgressModel, engine::di::ITickable, engine::rx::IDisposable>;

    // Throws std::invalid_argument on a null logger.
    explicit AnimationProgressModel(std::shared_ptr<ILogger> logger);

    engine::rx::ReadOnlyReactiveProperty<bool> AnyAnimationInProgress() const override {
        return _anyAnimationInProgress;
    }
    engine::rx::Observable<engine::rx::Unit> BoardLoaded() const override { return _boardLoadedSubject; }
    engine::rx::Observable<engine::rx::Unit> TileAnimationStarted() const override {
        return _tileAnimationStarted;
    }
    int Start() override;
    void Remove(int progressId) override;
    void PublishBoardMounted() override;
    void PublishTileAnimationStarted() override;

    void Tick() override;
    void Dispose() override;

  private:
    // Ids that have been started and not yet removed, in start order.
    std::vector<int> _animationsInProgress;
    // Grows by one per Start and is not reset, so ids run 0, 1, 2 and a late Remove cannot hit a
    // newer animation.
    int _nextProgressId = 0;
    // Written by Tick alone, so between ticks it can lag behind the list.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _anyAnimationInProgress =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    // A plain event without a stored value: whoever subscribes after the publish does not learn of
    // it.
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _boardLoadedSubject =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _tileAnimationStarted =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
