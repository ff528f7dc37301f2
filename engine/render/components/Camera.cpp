/*
 * While enabled, keeps a collector in the current RenderWorld that puts this camera into each
 * frame's render list. Data combines the fields, the object's transform and the screen's aspect
 * ratio afresh on every call. The two screen conversions start from that same result, so they
 * follow the present transform rather than the last drawn frame.
 */
#include "engine/render/components/Camera.h"

#include "engine/device/Screen.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Transform.h"

namespace engine::render {

void Camera::DescribeFields(scene::FieldList<Camera>& fields) {
    fields.Add("_fieldOfView", &Camera::_fieldOfView)
        .Add("_nearClip", &Camera::_nearClip)
        .Add("_farClip", &Camera::_farClip)
        .Color("_clearColor", &Camera::_clearColor)
        .Add("_depth", &Camera::_depth)
        .Add("_renderPostProcessing", &Camera::_renderPostProcessing);
}

std::optional<CameraData> Camera::Data() const {
    const int width = device::Screen::Width();
    const int height = device::Screen::Height();
    // Also keeps a zero height out of the division below.
    if (width <= 0 || height <= 0) return std::nullopt;
    PerspectiveCamera camera;
    camera.FieldOfView = _fieldOfView;
    camera.NearClip = _nearClip;
    camera.FarClip = _farClip;
    camera.ClearColor = _clearColor;
    camera.Depth = _depth;
    camera.Position = GetTransform().Position();
    camera.Rotation = GetTransform().Rotation();
    // The casts matter: 540×960 gives 0.5625, where integer division would give 0.
    CameraData data = camera.Data(static_cast<float>(width) / static_cast<float>(height));
    data.PostProcessing = _renderPostProcessing;
    return data;
}

std::optional<glm::vec3> Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const auto data = Data();
    if (!data) return std::nullopt;
    // The qualifier picks the free function; the bare name would find this member.
    return render::WorldToScreenPoint(
        *data, world,
        {static_cast<float>(device::Screen::Width()), static_cast<float>(device::Screen::Height())});
}

std::optional<Ray> Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    const auto data = Data();
    if (!data) return std::nullopt;
    return render::ScreenPointToRay(
        *data, screenPoint,
        {static_cast<float>(device::Screen::Width()), static_cast<float>(device::Screen::Height())});
}

void Camera::OnEnable() {
    // A camera enabled without a current world stays unregistered until it is enabled again.
    if (!RenderWorld::HasCurrent()) return;
    // Cameras go first so that collectors after them can read the frame's camera.
    _collector = RenderWorld::Current().AddCollector(
        [this](RenderList& list) {
            // Evaluated at collection time; with no screen area, this camera adds nothing.
            if (auto data = Data()) list.SetCamera(*data);
        },
        -100);
}

void Camera::OnDisable() {
    // Emptying the field first makes a repeated call, or one without a registration, do nothing.
    if (auto collector = std::exchange(_collector, nullptr)) collector->Dispose();
}

}  // namespace engine::render
