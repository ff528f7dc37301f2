#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/FieldList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/character/AbstractCharacter.h"

namespace engine::behaviour {
class BehaviourTree;
}

namespace qf {

class EnemyPatrolPath;
class IEnemyConfig;
class PlayerControllerNavigationAgent;
class ShootingRadiusView;

// One enemy of the level, placed by the level's author. On top of the character base it fires
// bullets with a random spread, shows whether the player aims at it on its aim circle and a
// question mark while it searches, and carries its patrol route and navigation agent. Its body
// turns only through the navigation agent; the aim rig points the weapon.
//
// Authored fields, after the character's: "_navigationAgent", "_shootingRadiusView",
// "_patrolPath", "_bullet" (template of the bullet, a ProjectileView on its root), "_questionMark",
// "_speedBullet" (force factor of a bullet's push, 1).
class EnemyView : public AbstractCharacter {
  public:
    static void DescribeFields(engine::scene::FieldList<EnemyView>& fields);

    // Resolves the character's services, then the enemy configuration.
    void Inject(engine::di::Container& container) override;
    void SetEnemyConfig(std::shared_ptr<IEnemyConfig> enemyConfig) { _enemyConfig = std::move(enemyConfig); }

    EnemyPatrolPath* PatrolPath() const noexcept { return _patrolPath.Get(); }
    PlayerControllerNavigationAgent* NavigationAgent() const noexcept { return _navigationAgent.Get(); }
    ShootingRadiusView* ShootingRadius() const noexcept { return _shootingRadiusView.Get(); }
    engine::scene::GameObject* QuestionMark() const noexcept { return _questionMark.Get(); }

    // The aim circle's material: active while the player's sight picks this enemy. Writing the
    // material already shown changes nothing.
    void SetIsAimedAt(bool isAimedAt);
    void SetQuestionMarkVisible(bool visible);
    // One bullet at the aim target, pushed within the configured spread; nothing while not aiming.
    void Fire();
    void SetBehaviourTree(std::shared_ptr<engine::behaviour::BehaviourTree> tree) {
        _behaviorTree = std::move(tree);
    }
    // The character's death, and the view cone goes out with it.
    void TriggerDeath() override;

    glm::vec3 InitialPosition{0.0f};
    glm::quat InitialRotation{1, 0, 0, 0};

  protected:
    void Update() override;

  private:
    std::shared_ptr<IEnemyConfig> _enemyConfig;
    engine::scene::Handle<PlayerControllerNavigationAgent> _navigationAgent;
    engine::scene::Handle<ShootingRadiusView> _shootingRadiusView;
    engine::scene::Handle<EnemyPatrolPath> _patrolPath;
    std::shared_ptr<engine::behaviour::BehaviourTree> _behaviorTree;
    engine::scene::Handle<engine::scene::GameObject> _bullet;
    engine::scene::Handle<engine::scene::GameObject> _questionMark;
    float _speedBullet = 1;
};

}  // namespace qf
