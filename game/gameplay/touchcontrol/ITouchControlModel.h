#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

// The floating joystick: a drag starts where the finger touches, and the direction from there to
// the finger is the movement direction. It gives a direction only, never a strength. Screen
// points are pixels with the origin at the bottom left.
class ITouchControlModel {
  public:
    virtual ~ITouchControlModel() = default;

    // Unit vector from the centre to the finger while dragging and enabled, else zero.
    virtual engine::rx::ReadOnlyReactiveProperty<glm::vec2> Direction() const = 0;
    // Not implemented: throws std::logic_error.
    virtual float Strength() const = 0;
    // Where the current drag started; no value while not dragging.
    virtual engine::rx::ReadOnlyReactiveProperty<std::optional<glm::vec2>> Center() const = 0;
    // The finger, updated each tick while dragging and enabled.
    virtual engine::rx::ReadOnlyReactiveProperty<glm::vec2> InputLocation() const = 0;
    virtual bool IsDragging() const = 0;
    virtual bool Enabled() const = 0;
    // False also ends the current drag.
    virtual void SetEnabled(bool enabled) = 0;
    virtual void StartDrag() = 0;
    virtual void StopDrag() = 0;
};

}  // namespace qf
