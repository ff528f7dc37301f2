#pragma once

#include <cstdint>

#include "engine/navigation/NavMeshGeometry.h"

namespace engine::scene {
class SceneManager;
}

namespace engine::navigation {

// The level as navigation sees it: every enabled, solid BoxCollider on an active object of the
// loaded scenes whose layer is in the mask and which is not part of a moving body (no enabled
// Rigidbody on its object). Their tops become floor, their sides walls; characters, triggers
// and ragdolls stay out.
NavMeshGeometry GatherSceneGeometry(const scene::SceneManager& scenes, std::uint32_t layerMask = ~0u);

}  // namespace engine::navigation
