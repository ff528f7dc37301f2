/*
 * Binds each animation component type to the name that content files use for it. The strings are
 * what content depends on: changing one breaks the files that use it, while the C++ type can be
 * renamed freely.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidLocomotion.h"
#include "engine/anim/SlidingDoor.h"
#include "engine/anim/rig/MultiAimConstraint.h"
#include "engine/anim/rig/MultiPositionConstraint.h"
#include "engine/anim/rig/Rig.h"
#include "engine/anim/rig/RigBuilder.h"
#include "engine/anim/rig/TwoBoneIKConstraint.h"

namespace engine::anim {

// A new component needs a line here before content can name it. Without an argument the global
// registry is filled.
void RegisterAnimComponents(scene::ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<HumanoidLocomotion>("HumanoidLocomotion");
    registry.Register<SlidingDoor>("SlidingDoor");
    registry.Register<MultiAimConstraint>("MultiAimConstraint");
    registry.Register<TwoBoneIKConstraint>("TwoBoneIKConstraint");
    registry.Register<MultiPositionConstraint>("MultiPositionConstraint");
    // After Rig, so its layer references carry the content name.
    registry.Register<Rig>("Rig");
    registry.Register<RigBuilder>("RigBuilder");
}

}  // namespace engine::anim
