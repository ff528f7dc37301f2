/*
 * Stops a level's setup with a ContentError when its enemy pool is empty or no elevator tag can be
 * found. The enemy check reads the already filled pool, while the elevator check walks the object
 * trees of the scenes itself, depth first. Each check throws on failure, so a level with both
 * problems reports only the missing enemies.
 */
#include "game/gameplay/enemies/LevelContentChecks.h"

#include <string_view>

#include "engine/scene/ContentError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"

namespace qf {

namespace {

constexpr const char* kElevatorTag = "Elevator";

// The elevator's trigger waits switched off until the goal opens the car, so the tagged object may
// be inactive itself; an elevator switched off as a whole does not count.
bool HasTagged(const engine::scene::GameObject& object, std::string_view tag) {
    // The tag is tested before the active flag, so an inactive object can match by its own tag,
    // but nothing below an inactive object is searched.
    if (object.CompareTag(tag)) return true;
    if (!object.ActiveSelf()) return false;
    const engine::scene::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        if (HasTagged(transform.GetChild(i).GetGameObject(), tag)) return true;
    }
    return false;
}

}  // namespace

void CheckLevelHasEnemies(const IEnemyViewPool& enemyViewPool, const std::string& levelFile) {
    if (enemyViewPool.EnemyViews().empty()) {
        throw engine::scene::ContentError(
            levelFile, "", "the level has no active EnemyView: its goal would be met before it starts");
    }
}

void CheckLevelHasElevator(const engine::scene::SceneManager& scenes, const std::string& levelFile) {
    bool found = false;
    // The first match ends the outer loop, and the short circuit below skips the tree walk for the
    // remaining roots of that scene.
    for (std::size_t i = 0; i < scenes.SceneCount() && !found; ++i) {
        for (const engine::scene::GameObject* root : scenes.GetSceneAt(i).GetRootGameObjects())
            found = found || HasTagged(*root, kElevatorTag);
    }
    if (!found) {
        throw engine::scene::ContentError(levelFile, "",
                                          std::string("the level has no object tagged \"") + kElevatorTag +
                                              "\": the player could never leave it");
    }
}

void CheckLevelContent(const engine::scene::SceneManager& scenes, const IEnemyViewPool& enemyViewPool,
                       const std::string& levelFile) {
    CheckLevelHasEnemies(enemyViewPool, levelFile);
    CheckLevelHasElevator(scenes, levelFile);
}

}  // namespace qf
