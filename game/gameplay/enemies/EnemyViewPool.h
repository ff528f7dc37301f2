#pragma once

#include <tuple>
#include <vector>

#include "engine/di/Injection.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"

namespace engine::scene {
class Scene;
class SceneManager;
}  // namespace engine::scene

namespace qf {

class EnemyView;

// Every active enemy view of the scenes, collected once when the level's context is built. That
// happens while the level's own scene is still loading (its objects exist but are not awake), so
// the scenes being loaded count as well as the loaded ones.
class EnemyViewPool final : public IEnemyViewPool {
  public:
    using Interfaces = std::tuple<IEnemyViewPool>;
    using Inject = engine::di::Deps<>;

    // Over engine::scene::SceneManager::Current().
    EnemyViewPool();
    explicit EnemyViewPool(const engine::scene::SceneManager& scenes);
    // The enemy views of the scene and of no other, in scene order.
    static std::vector<engine::scene::Handle<EnemyView>> FindIn(const engine::scene::Scene& scene);
    explicit EnemyViewPool(std::vector<engine::scene::Handle<EnemyView>> enemyViews)
        : _enemyViews(std::move(enemyViews)) {}

    const std::vector<engine::scene::Handle<EnemyView>>& EnemyViews() const override { return _enemyViews; }

  private:
    std::vector<engine::scene::Handle<EnemyView>> _enemyViews;
};

}  // namespace qf
