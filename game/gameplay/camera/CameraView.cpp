/*
 * Gives out the camera and transform to use, preferring the authored handles and falling back to
 * the component's own object.
 */
#include "game/gameplay/camera/CameraView.h"

#include "engine/render/components/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace qf {

void CameraView::DescribeFields(engine::scene::FieldList<CameraView>& fields) {
    fields.Add("_camera", &CameraView::_camera).Add("_transform", &CameraView::_transform);
}

engine::render::Camera* CameraView::Camera() const {
    // Asked at each call and not cached, so the fallback applies whenever the handle yields null.
    if (engine::render::Camera* camera = _camera.Get()) return camera;
    return GetComponent<engine::render::Camera>();
}

engine::scene::Transform& CameraView::Transform() const {
    if (engine::scene::Transform* transform = _transform.Get()) return *transform;
    return GetTransform();
}

}  // namespace qf
