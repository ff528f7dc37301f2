#pragma once

#include <array>
#include <cmath>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/gameplay/lineofsight/ViewCastInfo.h"

namespace engine::render {
class Mesh;
}

namespace qf {

// What shapes a view cone, as authored on the line-of-sight view.
struct ViewConeShape {
    float ViewRadius = 5;
    // Full opening angle, degrees.
    float ViewAngle = 45;
    // Rays per degree.
    float MeshResolution = 0.3f;
    int EdgeResolveIterations = 4;
    float EdgeDistanceThreshold = 0.5f;
};

// The view cone's geometry without the physics that answers its rays, so the fan, the edge
// refinement and the sight tests can be checked and measured on their own. A yaw is in degrees:
// 0 is the world's forward axis (+z) and it grows clockwise seen from above, so yaw 90 is +x.
class ViewCone {
  public:
    static constexpr float kDegreesToRadians = 0.017453292f;

    // (sin a, 0, cos a).
    static glm::vec3 DirectionOfYaw(float degrees);
    // The yaw a rotation turns the forward axis to, in [0, 360).
    static float YawOf(const glm::quat& rotation);
    // The rotation's turn about the vertical axis alone: (0, y, 0, w), normalised.
    static glm::quat YawPart(const glm::quat& rotation);

    // angle × resolution to the nearest whole number, halves to the even neighbour: the defaults
    // (13.5) give 14 steps, so 15 rays. Below 1 the cone cannot be drawn.
    static int StepCount(float viewAngle, float meshResolution);

    // Within the reach, measured flat from the cone's position, and within half the opening of
    // its forward direction. A target on the cone's position counts as in range.
    static bool IsInRange(const glm::vec3& conePosition, const glm::vec3& coneForward,
                          const glm::vec3& target, float viewRadius, float viewAngle);

    // The target brought to the height of the ray origin and its three sample points, nearest
    // first: the near side, then either flank at `radius`. Returns the lifted target.
    static glm::vec3 TargetSamplePoints(const glm::vec3& rayOrigin, const glm::vec3& target, float radius,
                                        std::array<glm::vec3, 3>& samples);

    // Bisects between two neighbouring rays that disagree. Each probe is compared with `min`
    // itself, never with the last probe on its side. `cast(yaw)` answers one ray.
    template <class Cast>
    static ViewCastEdgeInfo FindEdge(const ViewCastInfo& min, const ViewCastInfo& max, int iterations,
                                     float distanceThreshold, Cast&& cast) {
        float minAngle = min.Angle;
        float maxAngle = max.Angle;
        glm::vec3 pointA(0.0f);
        glm::vec3 pointB(0.0f);
        for (int i = 0; i < iterations; ++i) {
            const float angle = (minAngle + maxAngle) / 2;
            const ViewCastInfo probe = cast(angle);
            const bool thresholdExceeded = std::abs(min.Distance - probe.Distance) > distanceThreshold;
            if (probe.Hit == min.Hit && !thresholdExceeded) {
                minAngle = angle;
                pointA = probe.Point;
            } else {
                maxAngle = angle;
                pointB = probe.Point;
            }
        }
        return ViewCastEdgeInfo(pointA, pointB);
    }

    // Casts steps + 1 rays across the opening, left to right, and writes the outline's world points,
    // with refined points wherever two neighbours disagree. Keeps the list's capacity.
    template <class Cast>
    static void TraceOutline(float coneYaw, const ViewConeShape& shape, int steps, Cast&& cast,
                             std::vector<glm::vec3>& points) {
        points.clear();
        if (steps < 0) return;
        const float stepAngle = steps > 0 ? shape.ViewAngle / static_cast<float>(steps) : 0.0f;
        const float firstAngle = coneYaw - shape.ViewAngle / 2;
        ViewCastInfo previous;
        for (int i = 0; i <= steps; ++i) {
            const float angle = firstAngle + stepAngle * static_cast<float>(i);
            const ViewCastInfo current = cast(angle);
            if (i > 0) {
                const bool thresholdExceeded =
                    std::abs(previous.Distance - current.Distance) > shape.EdgeDistanceThreshold;
                if (previous.Hit != current.Hit || (previous.Hit && current.Hit && thresholdExceeded)) {
                    const ViewCastEdgeInfo edge = FindEdge(previous, current, shape.EdgeResolveIterations,
                                                           shape.EdgeDistanceThreshold, cast);
                    if (edge.PointA != glm::vec3(0.0f)) points.push_back(edge.PointA);
                    if (edge.PointB != glm::vec3(0.0f)) points.push_back(edge.PointB);
                }
            }
            points.push_back(current.Point);
            previous = current;
        }
    }

    // The most outline points a fan of `steps` can produce: every ray plus two per gap.
    static std::size_t MaxOutlinePoints(int steps);

    // The flat fan: vertex 0 at the mesh offset, then each outline point taken into the cone's
    // local space, less the ray-origin offset, plus the mesh offset; triangles (0, j + 1, j + 2).
    // Rewrites the mesh in place, so a steady outline size allocates nothing.
    static void BuildFanMesh(std::span<const glm::vec3> worldPoints, const glm::mat4& worldToLocal,
                             const glm::vec3& raycastOriginOffset, const glm::vec3& meshOffset,
                             engine::render::Mesh& mesh);
};

}  // namespace qf
