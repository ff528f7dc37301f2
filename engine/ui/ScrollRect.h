#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class RectTransform;

enum class MovementType : int { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// Scrolls its content inside the viewport (or, without one, its own rectangle) by dragging and
// the wheel, with inertia and an elastic or clamped edge, in unscaled time. OnValueChanged
// reports the normalized position (0..1 per axis, 0 = left and bottom) whenever the content
// moved during a frame.
//
// Authored fields: "content", "viewport", "horizontal", "vertical", "movementType",
// "elasticity", "inertia", "decelerationRate", "scrollSensitivity".
class ScrollRect : public UiBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    ScrollRect() : UiBehaviour(UiKind::Other) {}
    static void DescribeFields(scene::FieldList<ScrollRect>& fields);

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content);
    RectTransform* Viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport);
    // The viewport, else this object's rectangle.
    RectTransform* ViewRect() const;
    bool Horizontal() const noexcept { return _horizontal; }
    void SetHorizontal(bool horizontal) noexcept { _horizontal = horizontal; }
    bool Vertical() const noexcept { return _vertical; }
    void SetVertical(bool vertical) noexcept { _vertical = vertical; }
    MovementType GetMovementType() const noexcept { return _movementType; }
    void SetMovementType(MovementType type) noexcept { _movementType = type; }
    bool Inertia() const noexcept { return _inertia; }
    void SetInertia(bool inertia) noexcept { _inertia = inertia; }
    float DecelerationRate() const noexcept { return _decelerationRate; }
    void SetDecelerationRate(float rate) noexcept { _decelerationRate = rate; }
    float Elasticity() const noexcept { return _elasticity; }
    float ScrollSensitivity() const noexcept { return _scrollSensitivity; }
    void SetScrollSensitivity(float sensitivity) noexcept { _scrollSensitivity = sensitivity; }

    glm::vec2 Velocity() const noexcept { return _velocity; }
    void SetVelocity(glm::vec2 velocity) noexcept { _velocity = velocity; }
    void StopMovement() noexcept { _velocity = {0, 0}; }
    bool IsDragging() const noexcept { return _dragging; }

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);

    rx::Observable<glm::vec2> OnValueChanged() const { return _onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    // Content bounds in the view's space, and the view's rectangle there.
    bool Bounds(Rect& view, Rect& content) const;
    // How far the content must move to be back inside the bounds after moving by `delta`.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    glm::vec2 ScreenToView(glm::vec2 screen) const;

    scene::Handle<RectTransform> _content;
    scene::Handle<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1;

    glm::vec2 _velocity{0, 0};
    glm::vec2 _pointerStart{0, 0};
    glm::vec2 _contentStart{0, 0};
    glm::vec2 _previousPosition{0, 0};
    bool _hasPrevious = false;
    bool _dragging = false;
    std::shared_ptr<rx::Subject<glm::vec2>> _onValueChanged = std::make_shared<rx::Subject<glm::vec2>>();
};

}  // namespace engine::ui
