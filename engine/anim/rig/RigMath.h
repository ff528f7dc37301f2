#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::anim::detail {

inline constexpr float kRigEpsilon = 1e-6f;

inline bool TryNormalize(const glm::vec3& v, glm::vec3& out) noexcept {
    const float length2 = glm::dot(v, v);
    if (!(length2 > kRigEpsilon * kRigEpsilon)) return false;
    out = v / std::sqrt(length2);
    return true;
}

// Some unit vector at right angles to the unit vector `v`.
inline glm::vec3 AnyPerpendicular(const glm::vec3& v) noexcept {
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

// The shortest rotation taking unit vector `from` onto unit vector `to`. Opposite vectors turn half
// way round `fallbackAxis` (made perpendicular to `from`), or round any perpendicular.
inline glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to,
                                const glm::vec3& fallbackAxis = glm::vec3(0.0f)) noexcept {
    const float cosine = glm::dot(from, to);
    if (cosine >= 1.0f - 1e-7f) return glm::quat(1, 0, 0, 0);
    if (cosine <= -1.0f + 1e-6f) {
        glm::vec3 axis;
        if (!TryNormalize(fallbackAxis - glm::dot(fallbackAxis, from) * from, axis))
            axis = AnyPerpendicular(from);
        return glm::angleAxis(glm::pi<float>(), axis);
    }
    const glm::vec3 axis = glm::cross(from, to);
    const float s = std::sqrt((1.0f + cosine) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

// Rotation angle of a unit quaternion in radians, 0..pi.
inline float RotationAngle(const glm::quat& q) noexcept {
    return 2.0f * std::acos(std::min(1.0f, std::abs(q.w)));
}

// The part `t` (0..1) of the rotation `q`, the short way round.
inline glm::quat PartOf(const glm::quat& q, float t) noexcept {
    return glm::slerp(glm::quat(1, 0, 0, 0), q, t);
}

}  // namespace engine::anim::detail
