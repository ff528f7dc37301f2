#pragma once

#include <optional>

#include <glm/vec2.hpp>

namespace engine::input {
class Input;
}

namespace qf::app {

// Works the floating joystick as a thumb would: presses near the lower middle of the screen,
// holds, slides the finger a little way in the wanted direction and lifts it to stop. The events
// go through the input's queue, so they reach the game in the next frame like a real touch.
class JoystickDriver {
  public:
    // Window pixels the finger slides from where it pressed.
    static constexpr float kFingerReach = 80;

    explicit JoystickDriver(engine::input::Input& input);

    // A world (x, z) direction, or none to let go. `screenSize` is the window's, in pixels.
    void Steer(const std::optional<glm::vec2>& direction, glm::vec2 screenSize);
    // Lifts the finger if it is down.
    void Release();

    bool IsHeld() const noexcept { return _held; }
    // Window pixels, origin top left.
    glm::vec2 Finger() const noexcept { return _finger; }
    glm::vec2 PressPoint() const noexcept { return _center; }

    // Where the thumb goes down: the lower middle, clear of the HUD along the edges.
    static glm::vec2 PressPointOn(glm::vec2 screenSize);
    // The finger for a world direction: screen right is world +x, screen up is world +z.
    static glm::vec2 FingerFor(glm::vec2 center, glm::vec2 direction);

  private:
    engine::input::Input& _input;
    bool _held = false;
    glm::vec2 _center{0, 0};
    glm::vec2 _finger{0, 0};
};

}  // namespace qf::app
