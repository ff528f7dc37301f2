/*
 * Copies the camera's rotation instead of aiming at its position, so labels stay parallel to the
 * view; without a camera the rotation stays unchanged.
 */
#include "game/foundation/components/LookAtCamera.h"

#include "engine/scene/Transform.h"
#include "game/foundation/screen/CanvasCameraSetter.h"

namespace qf {

void LookAtCamera::LateUpdate() {
    if (const engine::render::Camera* camera = CanvasCameraSetter::Camera())
        GetTransform().SetRotation(camera->GetTransform().Rotation());
}

}  // namespace qf
