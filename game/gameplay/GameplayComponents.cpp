/*
 * Binds the names used in content to the gameplay component classes, all in the one registry it is
 * given. Characters, weapons, projectiles, the player, the elevator and the level are registered
 * directly; the other areas are reached through their own registration functions, so a single call
 * covers everything.
 */
#include "game/gameplay/GameplayComponents.h"

#include "game/gameplay/GameplayCoreComponents.h"
#include "game/gameplay/effects/EffectComponents.h"
#include "game/gameplay/enemies/EnemyComponents.h"
#include "game/gameplay/lineofsight/LineOfSightComponents.h"
#include "game/gameplay/navigation/NavigationComponents.h"

#include "game/gameplay/character/CharacterRagDoll.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/character/HealthBarView.h"
#include "game/gameplay/elevator/ElevatorView.h"
#include "game/gameplay/level/LevelView.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/projectiles/BulletCasingView.h"
#include "game/gameplay/projectiles/ProjectileView.h"
#include "game/gameplay/weapons/CharacterRig.h"
#include "game/gameplay/weapons/CharacterWeaponView.h"
#include "game/gameplay/weapons/WeaponRig.h"
#include "game/gameplay/weapons/WeaponView.h"

namespace qf {

void RegisterGameplayComponents(engine::scene::ComponentRegistry& registry) {
    // The string is what content refers to, and it is independent of the C++ name: a class can be
    // renamed freely, while changing the string breaks content that uses the old one.
    registry.Register<CharacterView>("CharacterView");
    registry.Register<HealthBarView>("HealthBarView");
    registry.Register<CharacterRagDoll>("CharacterRagDoll");
    registry.Register<CharacterRig>("CharacterRig");
    registry.Register<WeaponRig>("WeaponRig");
    registry.Register<WeaponView>("WeaponView");
    registry.Register<CharacterWeaponView>("CharacterWeaponView");
    registry.Register<ProjectileView>("ProjectileView");
    registry.Register<BulletCasingView>("BulletCasingView");
    registry.Register<PlayerView>("PlayerView");
    registry.Register<ElevatorView>("ElevatorView");
    registry.Register<LevelView>("LevelView");
    // These areas keep their lists to themselves. Only the headers of their functions are included
    // here, so a component added to one of them needs no change in this function.
    RegisterGameplayCoreComponents(registry);
    RegisterLineOfSightComponents(registry);
    RegisterEffectComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterNavigationComponents(registry);
}

}  // namespace qf
