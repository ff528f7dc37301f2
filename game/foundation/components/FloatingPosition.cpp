/*
 * Adds a small sine-shaped step to the object's current position each frame, so moves made by
 * other code are kept.
 */
#include "game/foundation/components/FloatingPosition.h"

#include <cmath>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"

namespace qf {

void FloatingPosition::DescribeFields(engine::scene::FieldList<FloatingPosition>& fields) {
    fields.Add("xAmount", &FloatingPosition::_xAmount)
        .Add("yAmonut", &FloatingPosition::_yAmonut)
        .Add("speed", &FloatingPosition::_speed)
        .Add("Active", &FloatingPosition::_active);
}

void FloatingPosition::Awake() { _rect = GetComponent<engine::ui::RectTransform>(); }

void FloatingPosition::Update() {
    const float delta = Manager().Loop().UnscaledDeltaTime();
    // The clock runs on while inactive, so a reactivated object joins the wave at its current
    // point.
    _unscaledTime += delta;
    if (!_active) return;
    // The sine acts as a velocity, not an offset. With an amount of 10 and a speed of 2, the
    // object travels between 0 and about 10 units to one side of its start.
    const float wave = std::sin(_unscaledTime * _speed) * delta;
    if (engine::ui::RectTransform* rect = _rect.Get()) {
        glm::vec2 position = rect->AnchoredPosition();
        position.x += wave * _xAmount;
        position.y += wave * _yAmonut;
        rect->SetAnchoredPosition(position);
    } else {
        glm::vec3 position = GetTransform().Position();
        position.x += wave * _xAmount;
        position.y += wave * _yAmonut;
        GetTransform().SetPosition(position);
    }
}

}  // namespace qf
