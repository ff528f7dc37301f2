/*
 * Places the joystick's base and knob from screen points. CenterOn converts the touch point into
 * the touch area's space to move the base, and Drag converts the finger into the base's space to
 * move the knob, so the base has to be placed first. Both go through ScreenToRectPos, which picks
 * its maths by the canvas render mode. Without a canvas or a camera, points are treated as overlay
 * coordinates.
 */
#include "game/gameplay/touchcontrol/TouchControlView.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/components/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/extensions/SpriteAlphaExtensions.h"
#include "game/ui/buttons/ReactiveButton.h"

namespace qf {

void TouchControlView::DescribeFields(engine::scene::FieldList<TouchControlView>& fields) {
    fields.Add("_screenRect", &TouchControlView::_screenRect)
        .Add("_canvas", &TouchControlView::_canvas)
        .Add("_grpControl", &TouchControlView::_grpControl)
        .Add("_grpDirection", &TouchControlView::_grpDirection)
        .Add("_controlButton", &TouchControlView::_controlButton)
        .Add("_background", &TouchControlView::_background)
        .Add("_controlImg", &TouchControlView::_controlImg)
        .Add("_defaultAnchoredPosition", &TouchControlView::_defaultAnchoredPosition);
}

void TouchControlView::Awake() {
    // The template is authored apart from the canvas it is placed on.
    if (!_canvas) _canvas = GetGameObject().GetComponentInParent<engine::ui::Canvas>();
}

IButton& TouchControlView::ControlButton() const { return *_controlButton; }

engine::ui::RectTransform& TouchControlView::Base() const { return *_grpControl; }

engine::ui::RectTransform& TouchControlView::Knob() const { return *_grpDirection; }

// Only the images' alpha changes; the objects are not deactivated.
void TouchControlView::SetTouchVisibility(bool isEnabled) {
    const float alpha = isEnabled ? 1.0f : 0.0f;
    SpriteAlphaExtensions::SetAlpha(*_background, alpha);
    SpriteAlphaExtensions::SetAlpha(*_controlImg, alpha);
}

// A new centre moves the base alone; the knob went back to the middle when the last drag ended.
void TouchControlView::CenterOn(const std::optional<glm::vec2>& center) {
    if (center) {
        _grpControl->SetAnchoredPosition(ScreenToRectPos(*center, *_screenRect));
        return;
    }
    _grpControl->SetAnchoredPosition(_defaultAnchoredPosition);
    _grpDirection->SetAnchoredPosition(glm::vec2(0));
}

void TouchControlView::Drag(const glm::vec2& inputPosition) {
    glm::vec2 local = ScreenToRectPos(inputPosition, *_grpControl);
    const float radius = Radius();
    const float length = glm::length(local);
    // With radius 50, a finger at (60, 80) has length 100 and is scaled by 0.5 to (30, 40) on the
    // rim. The second test avoids 0 / 0 when radius and length are both zero.
    if (length >= radius && length > 0) local *= radius / length;
    _grpDirection->SetAnchoredPosition(local);
}

float TouchControlView::Radius() const { return _grpControl->GetRect().Width * 0.5f; }

glm::vec2 TouchControlView::ScreenToRectPos(const glm::vec2& screenPoint,
                                            const engine::ui::RectTransform& rect) const {
    const engine::scene::Transform& transform = rect.GetTransform();
    const engine::ui::Canvas* canvas = _canvas.Get();
    const engine::render::Camera* camera = canvas ? canvas->WorldCamera() : nullptr;
    if (canvas && camera && canvas->GetRenderMode() != engine::ui::RenderMode::ScreenSpaceOverlay) {
        if (canvas->GetRenderMode() == engine::ui::RenderMode::WorldSpace) {
            // Where the camera's ray through the point meets the rectangle's plane.
            const std::optional<engine::render::Ray> ray = camera->ScreenPointToRay(screenPoint);
            if (!ray) return glm::vec2(0);
            const glm::vec3 normal = transform.Forward();
            const float facing = glm::dot(ray->Direction, normal);
            // A ray almost parallel to the plane has no usable crossing; zero stands for the
            // rectangle's pivot.
            if (std::abs(facing) < 1e-6f) return glm::vec2(0);
            // Distance along the ray to the plane: 10 units along the normal at a facing of 0.5
            // give 20. The normal's sign cancels out.
            const float distance = glm::dot(transform.Position() - ray->Origin, normal) / facing;
            // The plane lies behind the ray's origin.
            if (distance < 0) return glm::vec2(0);
            return glm::vec2(transform.InverseTransformPoint(ray->Origin + ray->Direction * distance));
        }
        // The toolkit lays a screen-space-camera canvas out like an overlay: the screen is its plane.
        return glm::vec2(transform.InverseTransformPoint(glm::vec3(screenPoint, transform.Position().z)));
    }
    const glm::vec3 position = transform.Position();
    const glm::vec3 scale = transform.LossyScale();
    // With x 500, position 400 and scale 2, the result is 50; rotation plays no part on this path.
    return {(screenPoint.x - position.x) / scale.x, (screenPoint.y - position.y) / scale.y};
}

}  // namespace qf
