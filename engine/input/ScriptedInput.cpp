/*
 * Scripts pointer, key and wheel actions by queuing them on an Input, which applies them as their
 * frames are gathered. Tap and Drag combine Down, Move and Up over consecutive frames by raising
 * framesLater.
 */
#include "engine/input/ScriptedInput.h"

#include <stdexcept>

namespace engine::input {

void ScriptedInput::Down(glm::vec2 position, int framesLater) {
    _input.Enqueue({InputEventKind::PointerDown, position}, framesLater);
}

void ScriptedInput::Move(glm::vec2 position, int framesLater) {
    _input.Enqueue({InputEventKind::PointerMove, position}, framesLater);
}

void ScriptedInput::Up(glm::vec2 position, int framesLater) {
    _input.Enqueue({InputEventKind::PointerUp, position}, framesLater);
}

void ScriptedInput::Tap(glm::vec2 position, int framesLater) {
    Down(position, framesLater);
    // Releasing one frame later leaves Held true at the end of the press frame.
    Up(position, framesLater + 1);
}

void ScriptedInput::Drag(glm::vec2 from, glm::vec2 to, int frames, int framesLater) {
    if (frames < 1) throw std::invalid_argument("frames");
    Down(from, framesLater);
    // With frames 4, moves land at 1/4, 1/2 and 3/4 of the way and Up covers the rest; with 1
    // there are none.
    for (int step = 1; step < frames; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(frames);
        Move(from + (to - from) * t, framesLater + step);
    }
    Up(to, framesLater + frames);
}

void ScriptedInput::PressBack(int framesLater) { _input.Enqueue({InputEventKind::Back, {}}, framesLater); }

void ScriptedInput::PressDebugKey(int framesLater) {
    _input.Enqueue({InputEventKind::DebugKey, {}}, framesLater);
}

void ScriptedInput::Scroll(glm::vec2 delta, int framesLater) {
    _input.Enqueue({InputEventKind::Scroll, delta}, framesLater);
}

}  // namespace engine::input
