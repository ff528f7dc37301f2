/*
 * Moves a transform along a vertical sine around the position it had in Awake.
 */
#include "game/foundation/components/FloatAnimation.h"

#include <cmath>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"

namespace qf {

void FloatAnimation::DescribeFields(engine::scene::FieldList<FloatAnimation>& fields) {
    fields.Add("_transform", &FloatAnimation::_transform)
        .Add("_range", &FloatAnimation::_range)
        .Add("_speed", &FloatAnimation::_speed);
}

void FloatAnimation::Awake() {
    if (!_transform) _transform = &GetTransform();
    // Taken once; Update writes the position from it each frame, so moves made by other code are
    // overwritten.
    _startPosition = _transform->Position();
}

void FloatAnimation::Update() {
    engine::scene::Transform* transform = _transform.Get();
    if (!transform) return;
    // Wrapping keeps the phase small, so float precision does not fade in long runs; the sine is
    // unaffected.
    _phase = std::fmod(_phase + Manager().Loop().DeltaTime() * _speed, KTwoPi);
    transform->SetPosition(_startPosition + glm::vec3(0, 1, 0) * (std::sin(_phase) * _range));
}

}  // namespace qf
