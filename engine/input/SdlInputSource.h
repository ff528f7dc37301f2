#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/input/Input.h"

union SDL_Event;

namespace engine::input {

// Turns SDL's mouse, touch and key events into the primary pointer and the back key. Fingers are
// tracked directly and the mouse events SDL synthesises from them are ignored, so a touch never
// counts twice; only the first finger down is the pointer. Positions are scaled from window points
// to drawable pixels, the space the screen and the renderer use.
class SdlInputSource {
  public:
    explicit SdlInputSource(Input& input) : _input(input) {}

    // Window size in points and drawable size in pixels; the window reports both on every resize.
    void SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);

    // True when the event was pointer, key or wheel input.
    bool HandleEvent(const SDL_Event& event);

  private:
    glm::vec2 FromWindowPoints(int x, int y) const;

    Input& _input;
    glm::vec2 _windowPoints{1, 1};
    glm::vec2 _drawablePixels{1, 1};
    std::int64_t _finger = 0;
    bool _fingerDown = false;
};

}  // namespace engine::input
