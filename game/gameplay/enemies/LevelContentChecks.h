#pragma once

#include <string>

namespace engine::scene {
class SceneManager;
}

namespace qf {

class IEnemyViewPool;

// A level that cannot be finished fails while its context is built instead of leaving the player
// stuck: without enemies the goal is complete before the first frame, and without an elevator
// (an object tagged "Elevator") there is no way out. Both throw engine::scene::ContentError
// naming `levelFile`. They may run while the level's scene is still loading: the scenes being
// loaded count as well as the loaded ones.
void CheckLevelHasEnemies(const IEnemyViewPool& enemyViewPool, const std::string& levelFile);
void CheckLevelHasElevator(const engine::scene::SceneManager& scenes, const std::string& levelFile);
// Both, enemies first.
void CheckLevelContent(const engine::scene::SceneManager& scenes, const IEnemyViewPool& enemyViewPool,
                       const std::string& levelFile);

}  // namespace qf
