/*
 * Carries out on the enemy's scene objects what other code decides: marks it as aimed at, shows
 * its question mark, fires its bullet and shuts down its displays at death. Scene parts are
 * reached through handles looked up at each use, and most calls skip a part that is absent.
 * Injection supplies the configuration that the ring materials and the bullet spread come from.
 */
#include "game/gameplay/enemies/EnemyView.h"

#include "engine/behaviour/BehaviourTree.h"
#include "engine/di/Container.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/enemies/EnemyPatrolPath.h"
#include "game/gameplay/enemies/IEnemyConfig.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/lineofsight/ShootingRadiusView.h"
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"
#include "game/gameplay/projectiles/ProjectileView.h"

namespace qf {

using engine::scene::GameObject;

void EnemyView::DescribeFields(engine::scene::FieldList<EnemyView>& fields) {
    DescribeCharacterFields(fields);
    fields.Add("_navigationAgent", &EnemyView::_navigationAgent)
        .Add("_shootingRadiusView", &EnemyView::_shootingRadiusView)
        .Add("_patrolPath", &EnemyView::_patrolPath)
        .Template("_bullet", &EnemyView::_bullet)
        .Add("_questionMark", &EnemyView::_questionMark)
        .Add("_speedBullet", &EnemyView::_speedBullet);
}

void EnemyView::Inject(engine::di::Container& container) {
    AbstractCharacter::Inject(container);
    SetEnemyConfig(container.Resolve<IEnemyConfig>());
}

void EnemyView::SetIsAimedAt(bool isAimedAt) {
    ShootingRadiusView* ring = _shootingRadiusView.Get();
    if (!ring || !_enemyConfig) return;
    std::shared_ptr<engine::render::Material> material =
        isAimedAt ? _enemyConfig->CircleMaterialActive() : _enemyConfig->CircleMaterialNeutral();
    // Compares pointers, not contents, so repeating the same flag ends here without touching the
    // ring.
    if (ring->GetMaterial() == material) return;
    ring->SetMaterial(std::move(material));
    // The configured materials carry no dashes of their own: the ring writes its dashes onto
    // whichever material it shows, or it would vanish at the first mark.
    const qf::LineOfSightView* sight = LineOfSightView();
    // Without a view cone the ring is given its own radius again, since the call is needed even
    // when the size stays the same.
    ring->SetRadius(sight ? sight->ViewRadius() : ring->Radius);
}

void EnemyView::SetQuestionMarkVisible(bool visible) {
    if (GameObject* questionMark = _questionMark.Get()) questionMark->SetActive(visible);
}

void EnemyView::Update() {
    CharacterSpeed();
    // The tree is optional; until one is set, only the character's speed step runs.
    if (_behaviorTree) _behaviorTree->Tick();
}

void EnemyView::Fire() {
    // Without a configuration the spread is 0 degrees.
    Shoot(_bullet.Get(), _speedBullet, _enemyConfig ? _enemyConfig->ShootingVariationInDegree() : 0.0f);
}

void EnemyView::TriggerDeath() {
    AbstractCharacter::TriggerDeath();
    // The qf:: prefix is needed because the inherited accessor of the same name hides the type
    // here.
    if (qf::LineOfSightView* sight = LineOfSightView()) sight->GetGameObject().SetActive(false);
    // Nobody aims at a body: its ring would keep the colour of the last look.
    if (ShootingRadiusView* ring = _shootingRadiusView.Get()) ring->GetGameObject().SetActive(false);
}

}  // namespace qf
