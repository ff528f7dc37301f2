#include "app/autoplay/JoystickDriver.h"

#include "engine/input/Input.h"

namespace qf::app {

using engine::input::InputEvent;
using engine::input::InputEventKind;

JoystickDriver::JoystickDriver(engine::input::Input& input) : _input(input) {}

glm::vec2 JoystickDriver::PressPointOn(glm::vec2 screenSize) {
    return {screenSize.x * 0.5f, screenSize.y * 0.72f};
}

glm::vec2 JoystickDriver::FingerFor(glm::vec2 center, glm::vec2 direction) {
    // Window rows grow downwards.
    return center + kFingerReach * glm::vec2(direction.x, -direction.y);
}

void JoystickDriver::Steer(const std::optional<glm::vec2>& direction, glm::vec2 screenSize) {
    if (!direction) {
        Release();
        return;
    }
    if (!_held) {
        // The drag starts where the thumb lands; the slide follows in the next frame, so the
        // joystick has its centre before it sees the finger move.
        _center = PressPointOn(screenSize);
        _finger = _center;
        _input.Enqueue(InputEvent{InputEventKind::PointerDown, _center});
        _held = true;
        return;
    }
    const glm::vec2 finger = FingerFor(_center, *direction);
    if (finger == _finger) return;
    _finger = finger;
    _input.Enqueue(InputEvent{InputEventKind::PointerMove, finger});
}

void JoystickDriver::Release() {
    if (!_held) return;
    _held = false;
    _input.Enqueue(InputEvent{InputEventKind::PointerUp, _finger});
}

}  // namespace qf::app
