#pragma once

#include <glm/vec4.hpp>

namespace qf {

// Red, green, blue and alpha in [0, 1], readable as .r .g .b .a. The same type the
// engine's tweens and UI use for colours.
using Color = glm::vec4;

}  // namespace qf
