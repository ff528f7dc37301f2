/*
 * Walks the root objects of each scene the manager lists and gathers the enemy views below them
 * into one flat list, scene after scene.
 */
#include "game/gameplay/enemies/EnemyViewPool.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/enemies/EnemyView.h"

namespace qf {

EnemyViewPool::EnemyViewPool() : EnemyViewPool(engine::scene::SceneManager::Current()) {}

EnemyViewPool::EnemyViewPool(const engine::scene::SceneManager& scenes) {
    for (std::size_t i = 0; i < scenes.SceneCount(); ++i) {
        std::vector<engine::scene::Handle<EnemyView>> found = FindIn(scenes.GetSceneAt(i));
        _enemyViews.insert(_enemyViews.end(), found.begin(), found.end());
    }
}

// Touches no pool state, so one scene can be searched without building a pool. The order follows
// the scene's roots, then each root's own result.
std::vector<engine::scene::Handle<EnemyView>> EnemyViewPool::FindIn(const engine::scene::Scene& scene) {
    std::vector<engine::scene::Handle<EnemyView>> views;
    for (engine::scene::GameObject* root : scene.GetRootGameObjects()) {
        for (EnemyView* view : root->GetComponentsInChildren<EnemyView>()) views.emplace_back(view);
    }
    return views;
}

}  // namespace qf
