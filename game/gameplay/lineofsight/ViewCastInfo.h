#pragma once

#include <glm/vec3.hpp>

namespace qf {

// One ray of the view cone.
struct ViewCastInfo {
    ViewCastInfo() = default;
    ViewCastInfo(bool hit, const glm::vec3& point, float distance, float angle)
        : Hit(hit), Point(point), Distance(distance), Angle(angle) {}

    bool Hit = false;
    // The hit point, or the ray's end at full reach.
    glm::vec3 Point{0.0f};
    float Distance = 0;
    // World yaw in degrees.
    float Angle = 0;
};

// The last refined ray ends on either side of an obstacle edge; the zero vector stands for a side
// the bisection never landed on.
struct ViewCastEdgeInfo {
    ViewCastEdgeInfo() = default;
    ViewCastEdgeInfo(const glm::vec3& pointA, const glm::vec3& pointB) : PointA(pointA), PointB(pointB) {}

    glm::vec3 PointA{0.0f};
    glm::vec3 PointB{0.0f};
};

}  // namespace qf
