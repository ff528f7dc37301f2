/*
 * Turns a transform a little each frame, in proportion to the scaled time passed.
 */
#include "game/foundation/components/AutoRotate.h"

#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"

namespace qf {

void AutoRotate::DescribeFields(engine::scene::FieldList<AutoRotate>& fields) {
    fields.Add("_transform", &AutoRotate::_transform)
        .Add("Rotation", &AutoRotate::Rotation)
        .Add("Space", &AutoRotate::Space);
}

void AutoRotate::Awake() {
    if (!_transform) _transform = &GetTransform();
}

void AutoRotate::Update() {
    // With Rotation at 90 on one axis, a 0.02 second frame turns it 1.8 degrees. A handle that
    // yields nothing skips the frame.
    if (engine::scene::Transform* transform = _transform.Get())
        transform->Rotate(Rotation * Manager().Loop().DeltaTime(), Space);
}

}  // namespace qf
