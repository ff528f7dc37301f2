/*
 * Turns the pointer position into a movement direction. StartDrag stores the finger's position as
 * the centre, each Tick during an enabled drag publishes the finger and the unit vector towards
 * it, and StopDrag clears the centre. The direction falls back to zero at the next Tick, not at
 * the stop itself.
 */
#include "game/gameplay/touchcontrol/TouchControlModel.h"

#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"

namespace qf {

namespace {

// Below this length a difference has no usable direction.
constexpr float kMinimumLength = 1e-5f;

}  // namespace

TouchControlModel::TouchControlModel(std::shared_ptr<ILogger> logger) {
    if (!logger) throw std::invalid_argument("logger");
    _logger = logger->SetTag("TouchControlModel");
}

float TouchControlModel::Strength() const {
    throw std::logic_error("TouchControlModel.Strength is not implemented");
}

void TouchControlModel::SetEnabled(bool enabled) {
    _isEnabled = enabled;
    if (!enabled) StopDrag();
}

void TouchControlModel::StartDrag() {
    if (_isDragging) return;
    // The centre is published before the flag is set, so its subscribers still see IsDragging as
    // false.
    _controlCenter->Set(FingerPosition());
    _isDragging = true;
}

void TouchControlModel::StopDrag() {
    if (!_isDragging) return;
    _isDragging = false;
    _controlCenter->Set(std::nullopt);
}

void TouchControlModel::Tick() {
    // A copy: the presenter's reaction to the new finger position may end the drag.
    const std::optional<glm::vec2> center = _controlCenter->Value();
    if (!_isDragging || !_isEnabled || !center) {
        _normalizedDirection->Set(glm::vec2(0));
        return;
    }
    const glm::vec2 finger = FingerPosition();
    _inputPosition->Set(finger);
    const glm::vec2 difference = finger - *center;
    const float length = glm::length(difference);
    // Centre (100, 100) and finger (103, 104) differ by (3, 4), length 5, giving (0.6, 0.8).
    _normalizedDirection->Set(length > kMinimumLength ? difference / length : glm::vec2(0));
}

glm::vec2 TouchControlModel::FingerPosition() {
    return engine::input::Input::Current().PointerPositionBottomLeft();
}

}  // namespace qf
