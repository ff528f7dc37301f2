#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace engine::physics {

// Makes "BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController", "Rigidbody" and
// "CharacterJoint" usable in content files. Idempotent; call once at start, before content loads
// (a static library's self-registration would be dropped by the linker).
void RegisterPhysicsComponents(scene::ComponentRegistry& registry = scene::ComponentRegistry::Global());

}  // namespace engine::physics
