#pragma once

// Exact casts of a sphere (a point for radius 0) against the primitive shapes, in the shape's own
// frame (centred on it, unrotated). What the physics world's ray and sphere casts use once the
// broadphase has named the candidates.

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine::physics::detail {

struct ShapeCastHit {
    float distance = 0;
    // On the shape's surface, and away from it.
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// `direction` is a unit vector. A cast that starts overlapping the shape reports a hit at distance 0.
bool CastAgainst(const ColliderShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                 float maxDistance, float radius, ShapeCastHit& hit);

// The sphere overlaps the shape by more than `slack`; for radius 0, the point is that far inside.
bool OverlapsShape(const ColliderShape& shape, const glm::vec3& point, float radius, float slack);

}  // namespace engine::physics::detail
