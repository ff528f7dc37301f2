#pragma once

#if __has_include(<glm/glm.hpp>)
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#define ENGINE_TWEEN_HAS_GLM 1
#endif

namespace engine::tween {

// How a tween blends and offsets values of type T. The default serves every type with
// `a + (b - a) * t` (floats, vectors, colours); specialise for anything else.
template <class T>
struct TweenValueTraits {
    static T Lerp(const T& a, const T& b, float t) { return static_cast<T>(a + (b - a) * t); }
    static T Difference(const T& from, const T& to) { return static_cast<T>(to - from); }
    static T Offset(const T& value, const T& difference, float times) {
        return static_cast<T>(value + difference * times);
    }
};

#ifdef ENGINE_TWEEN_HAS_GLM
// Rotations blend along the shortest arc; offsets compose rotations.
template <>
struct TweenValueTraits<glm::quat> {
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); }
    static glm::quat Difference(const glm::quat& from, const glm::quat& to) {
        return glm::inverse(from) * to;
    }
    static glm::quat Offset(const glm::quat& value, const glm::quat& difference, float times) {
        return value * glm::slerp(glm::quat(1, 0, 0, 0), difference, times);
    }
};
#endif

}  // namespace engine::tween
