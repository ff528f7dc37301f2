/*
 * Keeps one process-wide list of enabled canvases and lays out the root ones that are in screen
 * space. Enabling stamps a canvas with a rising number and appends it to the list; disabling takes
 * it out and releases its rectangle. UpdateRootLayout turns a screen size into a scale factor,
 * then writes the Transform and the rectangle from it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/device/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SortingLayers.h"

namespace engine::ui {

namespace {

std::vector<Canvas*>& EnabledList() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static std::vector<Canvas*> canvases;
    return canvases;
}

// Starts at 1, as 0 is the value of a canvas that was never enabled.
std::uint64_t nextEnableSequence = 1;

}  // namespace

void Canvas::DescribeFields(scene::FieldList<Canvas>& fields) {
    fields.Add("renderMode", &Canvas::_renderMode)
        .Add("sortingOrder", &Canvas::_sortingOrder)
        .Add("sortingLayerName", &Canvas::_sortingLayerName)
        .Add("planeDistance", &Canvas::_planeDistance)
        .Add("worldCamera", &Canvas::_worldCamera);
}

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledList(); }

// Also for canvases freed without being disabled first (a manager torn down).
Canvas::~Canvas() {
    // Erasing a pointer that OnDisable already took out changes nothing.
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::OnEnable() {
    // Each enable takes a new number, so a canvas that is switched off and on again moves behind
    // the others, as it does in the list.
    _enableSequence = nextEnableSequence++;
    EnabledList().push_back(this);
    // Sized at once, so the rectangles below it are right before the first UI pass.
    if (IsRootCanvas())
        UpdateRootLayout(
            {static_cast<float>(device::Screen::Width()), static_cast<float>(device::Screen::Height())});
}

void Canvas::OnDisable() {
    auto& list = EnabledList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (auto* rect = GetRectTransform()) rect->ReleaseCanvasDrive();
}

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    // Only world space acts at once; a switch back to screen space shows at the next
    // UpdateRootLayout.
    if (mode == RenderMode::WorldSpace) {
        if (auto* rect = GetRectTransform()) rect->ReleaseCanvasDrive();
    }
}

void Canvas::SetSortingLayerName(std::string name) {
    _sortingLayerName = std::move(name);
    // Marks the cached id as stale, so the next SortingLayerId looks up the new name.
    _sortingLayerId = -1;
}

int Canvas::SortingLayerId() const {
    if (_sortingLayerId < 0) _sortingLayerId = SortingLayers::NameToId(_sortingLayerName);
    return _sortingLayerId;
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, or the canvas would find itself.
    for (const scene::Transform* at = GetTransform().Parent(); at; at = at->Parent()) {
        if (at->GetGameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

RectTransform* Canvas::GetRectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::UpdateRootLayout(glm::vec2 screenSize) {
    if (!IsScreenSpace() || !(screenSize.x > 0 && screenSize.y > 0)) return false;
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    float scale = scaler && scaler->Enabled() ? scaler->ComputeScaleFactor(screenSize) : 1.0f;
    // Also catches NaN; the division below needs a positive scale.
    if (!(scale > 0)) scale = 1;
    _scaleFactor = scale;
    scene::Transform& transform = GetTransform();
    const glm::vec3 position(screenSize * 0.5f, 0.0f);
    if (transform.Position() != position) transform.SetPosition(position);
    if (transform.Rotation() != glm::quat(1, 0, 0, 0)) transform.SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 scale3(scale, scale, scale);
    if (transform.LocalScale() != scale3) transform.SetLocalScale(scale3);
    // A 2160 x 3840 screen at scale 2 gives a rectangle of 1080 x 1920 units.
    if (auto* rect = GetRectTransform()) rect->DriveAsCanvasRoot(screenSize / scale);
    return true;
}

}  // namespace engine::ui
