#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace qf {

// Makes the characters, weapons, bullets, casings, the player view and the elevator known to
// content: "CharacterView", "HealthBarView", "CharacterRagDoll", "CharacterRig", "WeaponRig",
// "WeaponView", "CharacterWeaponView", "ProjectileView", "BulletCasingView", "PlayerView",
// "ElevatorView", "LevelView", and those of the joystick, camera, sight cones, effects, enemies and their
// navigation agents. Called at start, before content loads: static registrars would be dropped by
// the linker from the game's static libraries. Idempotent.
void RegisterGameplayComponents(engine::scene::ComponentRegistry& registry);

}  // namespace qf
