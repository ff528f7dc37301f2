/*
 * Hands the canvas its camera on each enable, using one cached handle shared by all instances, so
 * a single tag search can serve many canvases.
 */
#include "game/foundation/screen/CanvasCameraSetter.h"

#include "engine/scene/SceneManager.h"

namespace qf {

namespace {

engine::scene::Handle<engine::render::Camera>& CachedCamera() {
    static engine::scene::Handle<engine::render::Camera> camera;
    return camera;
}

}  // namespace

void CanvasCameraSetter::DescribeFields(engine::scene::FieldList<CanvasCameraSetter>& fields) {
    fields.Add("_canvas", &CanvasCameraSetter::_canvas);
}

engine::render::Camera* CanvasCameraSetter::Camera() {
    auto& cached = CachedCamera();
    // A failed search leaves the handle null, so the next call searches again; without a current
    // scene the search is skipped.
    if (cached.IsNullOrDestroyed() && engine::scene::SceneManager::HasCurrent()) {
        engine::scene::GameObject* tagged = engine::scene::SceneManager::Current().FindWithTag("CameraUi");
        cached = tagged ? tagged->GetComponent<engine::render::Camera>() : nullptr;
    }
    return cached.Get();
}

void CanvasCameraSetter::OnEnable() {
    // An authored canvas wins; the component lookup only fills an empty field.
    if (!_canvas) _canvas = GetComponent<engine::ui::Canvas>();
    if (engine::ui::Canvas* canvas = _canvas.Get()) canvas->SetWorldCamera(Camera());
}

}  // namespace qf
