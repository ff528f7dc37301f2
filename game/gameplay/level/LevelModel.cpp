/*
 * Turns the goal true once the reported deaths reach the pool's size at construction: with 3
 * enemies, the third call does it.
 */
#include "game/gameplay/level/LevelModel.h"

#include <stdexcept>

namespace qf {

LevelModel::LevelModel(const std::shared_ptr<IEnemyViewPool>& enemyViewPool) {
    if (!enemyViewPool) throw std::invalid_argument("enemyViewPool");
    _totalEnemyCount = static_cast<std::int32_t>(enemyViewPool->EnemyViews().size());
}

void LevelModel::OnEnemyDeath() {
    ++_deadEnemyCount;
    if (_deadEnemyCount >= _totalEnemyCount) _goalCompleted->Set(true);
}

}  // namespace qf
