#pragma once

#include <glm/vec4.hpp>

namespace engine::render {

// Linear RGBA, each channel 0..1. A glm vector so tweens blend it like any other vector.
using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color Clear{0, 0, 0, 0};
}  // namespace Colors

}  // namespace engine::render
