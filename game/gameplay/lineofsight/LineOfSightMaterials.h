#pragma once

#include <memory>

#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace qf {

// The view cone's state colours: blue while patrolling, yellow while seeking, red while
// attacking. Translucent, so the floor and the characters stay readable through the cone.
namespace LineOfSightColors {
inline constexpr engine::render::Color Blue{0.25f, 0.55f, 1.0f, 0.35f};
inline constexpr engine::render::Color Yellow{1.0f, 0.85f, 0.2f, 0.35f};
inline constexpr engine::render::Color Red{1.0f, 0.2f, 0.15f, 0.4f};
}  // namespace LineOfSightColors

// An unlit, alpha-blended, two-sided material for a view cone, so it reads the same from any
// camera angle and under any light.
std::shared_ptr<engine::render::Material> CreateLineOfSightMaterial(engine::render::Color color);

}  // namespace qf
