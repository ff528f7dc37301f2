/*
 * Hands the concrete physics component classes to a registry under fixed names and keeps no state
 * of its own.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

// Content refers to these strings, not to the C++ names: a class can be renamed, but changing a
// string breaks files that use it.
void RegisterPhysicsComponents(scene::ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider");
    registry.Register<SphereCollider>("SphereCollider");
    registry.Register<CapsuleCollider>("CapsuleCollider");
    registry.Register<CharacterController>("CharacterController");
    // Before the joint, whose reference field names it.
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<CharacterJoint>("CharacterJoint");
}

}  // namespace engine::physics
