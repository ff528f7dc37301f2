#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "game/foundation/Color.h"

namespace qf {

// Pops a short text (a damage number) up at a world position; fire and forget.
class IFloatingTextSpawner {
  public:
    virtual ~IFloatingTextSpawner() = default;
    virtual void Spawn(const glm::vec3& position, const std::string& text, const Color& color) = 0;
};

}  // namespace qf
