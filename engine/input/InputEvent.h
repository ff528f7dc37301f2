#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine::input {

enum class InputEventKind : std::uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    Back,
    DebugKey,  // opens and closes the debug options panel of development builds
    Scroll,    // Position holds the wheel's delta
};

// One thing the player did. Positions are window pixels with the origin at the top left.
struct InputEvent {
    InputEventKind Kind = InputEventKind::PointerMove;
    glm::vec2 Position{0, 0};
};

}  // namespace engine::input
