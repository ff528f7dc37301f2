#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace engine::anim {

// Makes "Animator", "HumanoidLocomotion", "SlidingDoor", "RigBuilder", "Rig", "MultiAimConstraint",
// "TwoBoneIKConstraint" and "MultiPositionConstraint" usable in content files. Idempotent; call once
// at start, before content loads.
void RegisterAnimComponents(scene::ComponentRegistry& registry = scene::ComponentRegistry::Global());

}  // namespace engine::anim
