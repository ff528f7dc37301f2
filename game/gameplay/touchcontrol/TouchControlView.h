#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace qf {

class IButton;
class ReactiveButton;

// The joystick widgets on the gameplay canvas: a screen-wide touch button, the base that jumps
// under the finger and the knob inside it that follows the finger up to the base's rim.
//
// Authored fields: "_screenRect" (the touch area), "_canvas" (the gameplay canvas; left out,
// the nearest canvas above the view), "_grpControl" (the base), "_grpDirection" (the knob, a
// child of the base), "_controlButton" (covering the touch area), "_background" and
// "_controlImg" (the images of base and knob), "_defaultAnchoredPosition" (the base at rest).
class TouchControlView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<TouchControlView>& fields);

    IButton& ControlButton() const;
    // Invisible widgets keep working.
    void SetTouchVisibility(bool isEnabled);
    // No centre: the base goes back to rest with the knob in its middle.
    void CenterOn(const std::optional<glm::vec2>& center);
    void Drag(const glm::vec2& inputPosition);
    // A screen point (pixels, origin bottom left) relative to the rectangle's pivot, in its units.
    glm::vec2 ScreenToRectPos(const glm::vec2& screenPoint, const engine::ui::RectTransform& rect) const;
    float Radius() const;

    glm::vec2 DefaultAnchoredPosition() const noexcept { return _defaultAnchoredPosition; }
    engine::ui::RectTransform& Base() const;
    engine::ui::RectTransform& Knob() const;

  protected:
    void Awake() override;

  private:
    engine::scene::Handle<engine::ui::RectTransform> _screenRect;
    engine::scene::Handle<engine::ui::Canvas> _canvas;
    engine::scene::Handle<engine::ui::RectTransform> _grpControl;
    engine::scene::Handle<engine::ui::RectTransform> _grpDirection;
    engine::scene::Handle<ReactiveButton> _controlButton;
    engine::scene::Handle<engine::ui::Image> _background;
    engine::scene::Handle<engine::ui::Image> _controlImg;
    glm::vec2 _defaultAnchoredPosition{0, 0};
};

}  // namespace qf
