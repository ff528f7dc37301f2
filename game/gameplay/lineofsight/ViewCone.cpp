/*
 * Works out the view cone's angles, ray counts, range test and sample points, and turns a traced
 * outline into a mesh. StepCount yields the steps that TraceOutline takes, and BuildFanMesh joins
 * neighbouring outline points, so they must arrive in sweep order. Apart from the mesh and the
 * sample array that callers pass in, nothing is kept or changed between calls.
 */
#include "game/gameplay/lineofsight/ViewCone.h"

#include <cstdint>

#include "engine/render/Mesh.h"

namespace qf {

namespace {

// Float rounding of directions built from sines and cosines must not push a target that sits
// exactly on the rim or on the edge of the opening out of the cone.
constexpr double kAngleSlackDegrees = 1e-4;
constexpr double kReachSlack = 1e-5;
constexpr double kRadiansToDegrees = 57.29577951308232;

}  // namespace

glm::vec3 ViewCone::DirectionOfYaw(float degrees) {
    const float radians = degrees * kDegreesToRadians;
    return glm::vec3(std::sin(radians), 0.0f, std::cos(radians));
}

float ViewCone::YawOf(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    // A forward axis pointing straight up or down has no yaw, so 0 is reported.
    if (forward.x == 0.0f && forward.z == 0.0f) return 0.0f;
    // x comes before z so that 0 lies on +z: a forward of +x gives 90, and -x gives -90, which
    // becomes 270 below.
    double yaw =
        std::atan2(static_cast<double>(forward.x), static_cast<double>(forward.z)) * kRadiansToDegrees;
    if (yaw < 0) yaw += 360.0;
    const auto result = static_cast<float>(yaw);
    // Narrowing to float can round a yaw just under 360 up to 360 itself; folding that to 0 keeps
    // the range half-open.
    return result >= 360.0f ? 0.0f : result;
}

glm::quat ViewCone::YawPart(const glm::quat& rotation) {
    const float length = std::sqrt(rotation.y * rotation.y + rotation.w * rotation.w);
    // Both parts are zero for a half turn about a horizontal axis, which leaves no vertical turn
    // to extract; the identity avoids dividing by zero.
    if (length <= 0.0f) return glm::quat(1, 0, 0, 0);
    return glm::quat(rotation.w / length, 0.0f, rotation.y / length, 0.0f);
}

int ViewCone::StepCount(float viewAngle, float meshResolution) {
    const float raw = viewAngle * meshResolution;
    // Converting an infinite or NaN value to int is undefined, so such input yields no steps.
    if (!std::isfinite(raw)) return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(raw));
}

// The offset to the target is flat but the forward direction keeps its height, so a pitched cone
// narrows. With a forward tilted 30 degrees down, a target straight ahead measures 30 degrees and
// falls outside a 45 degree opening, whose half is 22.5.
bool ViewCone::IsInRange(const glm::vec3& conePosition, const glm::vec3& coneForward, const glm::vec3& target,
                         float viewRadius, float viewAngle) {
    const double vx = static_cast<double>(target.x) - conePosition.x;
    const double vz = static_cast<double>(target.z) - conePosition.z;
    const double distance = std::sqrt(vx * vx + vz * vz);
    if (distance > static_cast<double>(viewRadius) + kReachSlack) return false;

    const double fx = coneForward.x;
    const double fy = coneForward.y;
    const double fz = coneForward.z;
    const double forwardLength = std::sqrt(fx * fx + fy * fy + fz * fz);
    // A zero-length forward also ends here, so any target within reach then passes whatever the
    // opening.
    if (distance * forwardLength < 1e-15) return true;
    // atan2 of the cross and dot products stays exact near 0 and 180 degrees, where acos does not.
    const double dot = fx * vx + fz * vz;
    // The cross product of forward and offset, with the terms holding the offset's zero height
    // left out.
    const double cx = fy * vz;
    const double cy = fz * vx - fx * vz;
    const double cz = -fy * vx;
    const double angle = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * kRadiansToDegrees;
    return angle <= static_cast<double>(viewAngle) * 0.5 + kAngleSlackDegrees;
}

glm::vec3 ViewCone::TargetSamplePoints(const glm::vec3& rayOrigin, const glm::vec3& target, float radius,
                                       std::array<glm::vec3, 3>& samples) {
    const glm::vec3 lifted(target.x, rayOrigin.y, target.z);
    const glm::vec3 offset = lifted - rayOrigin;
    const float length = glm::length(offset);
    // A target straight above or below the origin has no direction; any flat one serves.
    const glm::vec3 direction = length > 1e-6f ? offset / length : glm::vec3(0, 0, 1);
    // Turned a quarter anticlockwise: the left flank.
    const glm::vec3 side(-direction.z, 0.0f, direction.x);
    // For an origin at (0, 1, 0), a target at (0, 0, 4) and radius 0.5, these are (0, 1, 3.5),
    // (-0.5, 1, 4) and (0.5, 1, 4).
    samples[0] = lifted - direction * radius;
    samples[1] = lifted + side * radius;
    samples[2] = lifted - side * radius;
    return lifted;
}

std::size_t ViewCone::MaxOutlinePoints(int steps) {
    if (steps < 0) return 0;
    // Widened before adding 1, so the largest int does not overflow. 14 steps give 15 rays and 28
    // edge points, 43 in all.
    const auto rays = static_cast<std::size_t>(steps) + 1;
    return rays + 2 * static_cast<std::size_t>(steps);
}

void ViewCone::BuildFanMesh(std::span<const glm::vec3> worldPoints, const glm::mat4& worldToLocal,
                            const glm::vec3& raycastOriginOffset, const glm::vec3& meshOffset,
                            engine::render::Mesh& mesh) {
    std::vector<engine::render::Vertex>& vertices = mesh.EditVertices();
    std::vector<std::uint32_t>& indices = mesh.EditIndices();
    vertices.clear();
    indices.clear();

    engine::render::Vertex apex;
    apex.Position = meshOffset;
    vertices.push_back(apex);
    for (const glm::vec3& point : worldPoints) {
        engine::render::Vertex vertex;
        vertex.Position = glm::vec3(worldToLocal * glm::vec4(point, 1.0f)) - raycastOriginOffset + meshOffset;
        vertices.push_back(vertex);
    }
    const auto count = static_cast<std::uint32_t>(worldPoints.size());
    // Written as j + 1 < count because count - 1 would wrap around for an empty outline. Three
    // points give (0, 1, 2) and (0, 2, 3); fewer than two leave the apex alone with no triangle.
    for (std::uint32_t j = 0; j + 1 < count; ++j) {
        indices.push_back(0);
        indices.push_back(j + 1);
        indices.push_back(j + 2);
    }
    mesh.Apply();
    mesh.RecalculateNormals();
}

}  // namespace qf
