/*
 * Translates each SDL event into at most one event queued on the Input. SetWindowSize supplies the
 * sizes that mouse and finger positions are scaled by, so it has to run before positions come out
 * in drawable pixels. HandleEvent returns true exactly when it queued something; between calls it
 * remembers which finger holds the pointer.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>

namespace engine::input {

void SdlInputSource::SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    // At least 1 per axis, so a zero-sized window cannot cause a division by zero in
    // FromWindowPoints.
    _windowPoints = glm::vec2(std::max(1, windowPoints.x), std::max(1, windowPoints.y));
    _drawablePixels = glm::vec2(std::max(1, drawablePixels.x), std::max(1, drawablePixels.y));
}

glm::vec2 SdlInputSource::FromWindowPoints(int x, int y) const {
    // With 800x600 points and 1600x1200 pixels the factor is 2, so (100, 50) becomes (200, 100).
    return glm::vec2(static_cast<float>(x), static_cast<float>(y)) * (_drawablePixels / _windowPoints);
}

bool SdlInputSource::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            const auto kind =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::PointerDown : InputEventKind::PointerUp;
            _input.Enqueue({kind, FromWindowPoints(event.button.x, event.button.y)});
            return true;
        }
        case SDL_MOUSEMOTION:
            // Mouse motion is dropped while a finger holds the pointer, so the two cannot pull it
            // back and forth.
            if (event.motion.which == SDL_TOUCH_MOUSEID || _fingerDown) return false;
            _input.Enqueue({InputEventKind::PointerMove, FromWindowPoints(event.motion.x, event.motion.y)});
            return true;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            _input.Enqueue({InputEventKind::Scroll,
                            {static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)}});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto& finger = event.tfinger;
            // SDL reports finger positions as fractions of the window, so they scale by the pixel
            // size alone.
            const glm::vec2 position = glm::vec2(finger.x, finger.y) * _drawablePixels;
            if (event.type == SDL_FINGERDOWN) {
                if (_fingerDown) return false;
                _fingerDown = true;
                _finger = finger.fingerId;
                _input.Enqueue({InputEventKind::PointerDown, position});
                return true;
            }
            // _finger means something only while _fingerDown is set. A second finger still resting
            // after the first lifts stays ignored until it touches down again.
            if (!_fingerDown || finger.fingerId != _finger) return false;
            if (event.type == SDL_FINGERUP) {
                _fingerDown = false;
                _input.Enqueue({InputEventKind::PointerUp, position});
            } else {
                _input.Enqueue({InputEventKind::PointerMove, position});
            }
            return true;
        }
        case SDL_KEYDOWN:
            // Holding a key gives one event, not a stream of repeats.
            if (event.key.repeat != 0) return false;
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                _input.Enqueue({InputEventKind::Back, {}});
                return true;
            }
            if (event.key.keysym.sym == SDLK_F1) {
                _input.Enqueue({InputEventKind::DebugKey, {}});
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace engine::input
