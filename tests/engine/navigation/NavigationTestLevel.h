#pragma once

#include "engine/navigation/NavMeshGeometry.h"

namespace engine::navigation::testing {

// A 20 x 20 m floor (top at y = 0, x and z in -10..10) split by a 2.5 m wall along x = 0 that
// leaves a gap for z > 6, and a 4 x 4 m island at x = 13..17 that nothing connects.
inline constexpr float kWallGapStartZ = 6.0f;
inline constexpr float kFloorEdge = 10.0f;

inline NavMeshGeometry TestLevel() {
    NavMeshGeometry geometry;
    geometry.AddBox({0, -0.1f, 0}, {20, 0.2f, 20});
    geometry.AddBox({0, 1.25f, -2}, {0.4f, 2.5f, 16});
    geometry.AddBox({15, -0.1f, 0}, {4, 0.2f, 4});
    return geometry;
}

}  // namespace engine::navigation::testing
