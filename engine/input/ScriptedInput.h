#pragma once

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

namespace engine::input {

// Plays the player's part in headless tests and the autoplay bot: each call queues events for the
// next frame, or `framesLater` frames after it.
class ScriptedInput {
  public:
    explicit ScriptedInput(Input& input) : _input(input) {}

    void Down(glm::vec2 position, int framesLater = 0);
    void Move(glm::vec2 position, int framesLater = 0);
    void Up(glm::vec2 position, int framesLater = 0);
    // Pressed in the next frame, released in the one after.
    void Tap(glm::vec2 position, int framesLater = 0);
    // Pressed at `from` in the next frame, moved in even steps, released at `to` `frames` frames later.
    void Drag(glm::vec2 from, glm::vec2 to, int frames, int framesLater = 0);
    void PressBack(int framesLater = 0);
    void PressDebugKey(int framesLater = 0);
    void Scroll(glm::vec2 delta, int framesLater = 0);

  private:
    Input& _input;
};

}  // namespace engine::input
