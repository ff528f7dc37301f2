#pragma once

#include <cstdint>
#include <memory>
#include <tuple>

#include "engine/rx/ReactiveProperty.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"
#include "game/gameplay/level/ILevelModel.h"

namespace qf {

// Counts enemy deaths against the number of enemies the level started with. The pool is read
// once: enemies never join a running level.
class LevelModel final : public ILevelModel {
  public:
    using Interfaces = std::tuple<ILevelModel>;

    explicit LevelModel(const std::shared_ptr<IEnemyViewPool>& enemyViewPool);

    engine::rx::ReadOnlyReactiveProperty<bool> GoalCompleted() const override { return _goalCompleted; }
    void OnEnemyDeath() override;

  private:
    std::int32_t _totalEnemyCount;
    std::int32_t _deadEnemyCount = 0;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _goalCompleted =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
};

}  // namespace qf
