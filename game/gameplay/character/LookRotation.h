#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qf {

// The rotation that turns +z to `forward` with +y leaning towards `up`. A zero direction gives the
// identity; a direction along `up` falls back to +z as the up hint, so nothing degenerates.
inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0}) {
    const float length = glm::length(forward);
    if (!(length > 1e-6f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 direction = forward / length;
    glm::vec3 hint = up;
    if (std::abs(glm::dot(direction, glm::normalize(hint))) > 0.9999f) hint = glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(direction, hint);
}

// The shortest turn that takes `from` onto `to` (both need not be unit length).
inline glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (!(fromLength > 1e-6f) || !(toLength > 1e-6f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    const float cosine = glm::dot(a, b);
    if (cosine < -0.999999f) {
        // Opposite: half a turn about any axis at right angles to `from`.
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(3.14159265358979f, glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(a, b);
    return glm::normalize(glm::quat(1 + cosine, axis.x, axis.y, axis.z));
}

}  // namespace qf
