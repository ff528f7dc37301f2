#pragma once

#include <glm/vec3.hpp>

#include "engine/render/Color.h"

namespace engine::render {

enum class LightType { Directional, Point };

struct LightData {
    LightType Type = LightType::Directional;
    // Directional: the way the light travels.
    glm::vec3 Direction{0, -1, 0};
    // Point: where it shines from and how far it reaches (falling off to nothing at Range).
    glm::vec3 Position{0, 0, 0};
    float Range = 10;
    Color LightColor{1, 1, 1, 1};
    float Intensity = 1;
};

}  // namespace engine::render
