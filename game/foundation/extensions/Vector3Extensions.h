/*
 * Small vector helpers: rounding a float vector to integers, and copying a vector with one
 * component replaced. The setters take the vector by value, so the caller's own stays unchanged.
 */
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

#include <glm/vec3.hpp>

namespace qf::Vector3Extensions {

namespace detail {
inline int RoundHalfToEven(float value) {
    if (std::isnan(value)) return 0;
    // nearbyint follows the current rounding mode, which is half-to-even by default. Double holds
    // both int limits exactly, so the comparisons below are exact; they must come before the cast,
    // which is undefined for values out of range.
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (rounded <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (rounded >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}
}  // namespace detail

// Each component to the nearest integer, halves to the even one (0.5 -> 0, 1.5 -> 2);
// out-of-range values saturate and NaN gives 0.
inline glm::ivec3 ToVector3Int(const glm::vec3& v) {
    return {detail::RoundHalfToEven(v.x), detail::RoundHalfToEven(v.y), detail::RoundHalfToEven(v.z)};
}

// type_identity_t keeps the second argument out of deduction, so T comes from the vector alone and
// an int literal can be passed for a float vector.
template <class T, glm::qualifier Q>
glm::vec<3, T, Q> SetX(glm::vec<3, T, Q> v, std::type_identity_t<T> xPosition) {
    v.x = xPosition;
    return v;
}

template <class T, glm::qualifier Q>
glm::vec<3, T, Q> SetY(glm::vec<3, T, Q> v, std::type_identity_t<T> yPosition) {
    v.y = yPosition;
    return v;
}

template <class T, glm::qualifier Q>
glm::vec<3, T, Q> SetZ(glm::vec<3, T, Q> v, std::type_identity_t<T> zPosition) {
    v.z = zPosition;
    return v;
}

}  // namespace qf::Vector3Extensions
