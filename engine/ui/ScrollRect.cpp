/*
 * Scrolls a content rectangle under a view by changing its anchored position. Drag and wheel
 * events move the content as they arrive, while LateUpdate coasts it, springs it back and reports
 * movement. Bounds measures content and view in the view's own space; CalculateOffset turns that
 * into the correction that brings an edge back, and the movement type decides how it is used. A
 * drag needs OnBeginDrag first, since OnDrag works from the positions stored there. _velocity
 * links the two halves: LateUpdate measures it during a drag and spends it after release.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Pixels of content movement per wheel notch at sensitivity 1.
constexpr float kWheelStep = 40;

// Softens a pull past the edge: the result grows with the distance but stays below viewSize. With
// a view of 400 and a pull of 100, 100 * 0.55 / 400 = 0.1375, and (1 - 1 / 1.1375) * 400 gives
// about 48. The sign of the pull is kept.
float RubberDelta(float overStretching, float viewSize) {
    // Written as a negated test so that a NaN size returns 0 as well as a zero or negative one,
    // before the division.
    if (!(viewSize > 0)) return 0;
    return (1 - 1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// The critically damped spring games use for soft follow-ups.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps the division for omega finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step went past the target, or when current already equals the target and
    // output has not risen above it. Landing exactly on the target also brings the velocity to
    // zero, so the spring does not swing back.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = deltaTime > 0 ? (output - target) / deltaTime : 0;
    }
    return output;
}

}  // namespace

void ScrollRect::DescribeFields(scene::FieldList<ScrollRect>& fields) {
    fields.Add("content", &ScrollRect::_content)
        .Add("viewport", &ScrollRect::_viewport)
        .Add("horizontal", &ScrollRect::_horizontal)
        .Add("vertical", &ScrollRect::_vertical)
        .Add("movementType", &ScrollRect::_movementType)
        .Add("elasticity", &ScrollRect::_elasticity)
        .Add("inertia", &ScrollRect::_inertia)
        .Add("decelerationRate", &ScrollRect::_decelerationRate)
        .Add("scrollSensitivity", &ScrollRect::_scrollSensitivity);
}

// Forgetting the previous position keeps the jump from the old content to the new one from being
// reported as scrolling or measured as drag velocity.
void ScrollRect::SetContent(RectTransform* content) {
    _content = content;
    _hasPrevious = false;
}

void ScrollRect::SetViewport(RectTransform* viewport) { _viewport = viewport; }

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* viewport = _viewport.Get()) return viewport;
    return GetComponent<RectTransform>();
}

void ScrollRect::OnEnable() { _hasPrevious = false; }

// Drops the drag as well as the speed, so OnDrag does nothing after re-enabling until a new
// OnBeginDrag.
void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {0, 0};
}

// Returns false and leaves the outputs unset when either rectangle is missing, so callers must
// test the result before using them.
bool ScrollRect::Bounds(Rect& view, Rect& content) const {
    const RectTransform* viewRect = ViewRect();
    const RectTransform* contentRect = _content.Get();
    if (!viewRect || !contentRect) return false;
    view = viewRect->GetRect();
    const scene::Transform& viewTransform = viewRect->GetTransform();
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
    // Taking the extremes of the transformed corners gives an axis-aligned box even when the
    // content is scaled or rotated relative to the view.
    for (const glm::vec3& corner : contentRect->GetWorldCorners()) {
        const glm::vec2 local(viewTransform.InverseTransformPoint(corner));
        min = glm::min(min, local);
        max = glm::max(max, local);
    }
    // Content smaller than the view counts as the view's size, spread around its pivot.
    const glm::vec2 pivot = contentRect->Pivot();
    // With a view 300 high, content 100 high and pivot y = 1, the missing 200 all goes below the
    // content, so it rests against the top edge. With pivot 0.5 each side gets 100.
    for (int axis = 0; axis < 2; ++axis) {
        const float missing = view.Size()[axis] - (max[axis] - min[axis]);
        if (missing > 0) {
            min[axis] -= missing * pivot[axis];
            max[axis] += missing * (1 - pivot[axis]);
        }
    }
    content = Rect::MinMax(min, max);
    return true;
}

// The delta is added straight to the view-space box, so one anchored unit counts as one view unit.
// With a view from 0 to 300 and content from 0 to 500, a delta of +50 puts the left edge at 50,
// and the offset is -50. An axis that is switched off gives 0, and differences within 0.001 are
// ignored.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset{0, 0};
    if (_movementType == MovementType::Unrestricted) return offset;
    Rect view;
    Rect content;
    if (!Bounds(view, content)) return offset;
    glm::vec2 min = content.Min();
    glm::vec2 max = content.Max();
    if (_horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        const float maxOffset = view.Max().x - max.x;
        const float minOffset = view.Min().x - min.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (_vertical) {
        min.y += delta.y;
        max.y += delta.y;
        const float maxOffset = view.Max().y - max.y;
        const float minOffset = view.Min().y - min.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// A switched-off axis keeps its present coordinate, whatever the caller computed for it. An
// unchanged position is not written.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const glm::vec2 current = content->AnchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::ScreenToView(glm::vec2 screen) const {
    const RectTransform* view = ViewRect();
    if (!view) return screen;
    return glm::vec2(view->GetTransform().InverseTransformPoint({screen, 0}));
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    Rect view;
    Rect content;
    if (!Bounds(view, content)) return {0, 0};
    glm::vec2 result;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = content.Size()[axis] - view.Size()[axis];
        // Bounds has already grown small content to the view's size, so there is no range to
        // divide by; the axis reads as one end or the other.
        if (hidden <= 0) {
            result[axis] = view.Min()[axis] > content.Min()[axis] + 0.001f ? 1.0f : 0.0f;
        } else {
            // With a view starting at 0 and 300 long, and content from -50 to 450, 200 is hidden
            // and the result is 50 / 200 = 0.25.
            result[axis] = (view.Min()[axis] - content.Min()[axis]) / hidden;
        }
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* contentRect = _content.Get();
    Rect view;
    Rect content;
    if (!contentRect || !Bounds(view, content)) return;
    glm::vec2 anchored = contentRect->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = content.Size()[axis] - view.Size()[axis];
        // The inverse of NormalizedPosition: 0.25 with 200 hidden wants the content to start 50
        // before the view, and the anchored position shifts by the difference from where it starts
        // now.
        const float wantedMin = view.Min()[axis] - position[axis] * hidden;
        anchored[axis] += wantedMin - content.Min()[axis];
    }
    contentRect->SetAnchoredPosition(anchored);
    // Otherwise leftover inertia would carry the content away from the requested place.
    _velocity = {0, 0};
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({NormalizedPosition().x, value});
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {0, 0}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    if (!IsActiveAndEnabled() || !content) return;
    // Measured in the view's space, which stays put while the content moves, so scrolling does not
    // feed back into the pointer distance.
    _pointerStart = ScreenToView(eventData.Position);
    _contentStart = content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    if (!_dragging || !IsActiveAndEnabled() || !content) return;
    const glm::vec2 pointerDelta = ScreenToView(eventData.Position) - _pointerStart;
    // Computed from the drag's start rather than added up per event, so clamped or softened steps
    // leave no accumulated error.
    glm::vec2 position = _contentStart + pointerDelta;
    const glm::vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    // This puts the content exactly on the edge, which is the final answer for Clamped. Elastic
    // then gives back part of the overshoot: an offset of -100 in a 400 wide view ends about 48
    // past the edge.
    position += offset;
    if (_movementType == MovementType::Elastic) {
        Rect view;
        Rect bounds;
        if (Bounds(view, bounds)) {
            if (offset.x != 0) position.x -= RubberDelta(offset.x, view.Width);
            if (offset.y != 0) position.y -= RubberDelta(offset.y, view.Height);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    if (!IsActiveAndEnabled() || !content) return;
    glm::vec2 delta = eventData.ScrollDelta;
    // The wheel's "up" shows what is above: the content moves down.
    delta.y = -delta.y;
    // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel still
    // scrolls a vertical list.
    if (_vertical && !_horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    glm::vec2 position = content->AnchoredPosition() + delta * kWheelStep * _scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate springs it back.
    if (_movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->AnchoredPosition());
    SetContentAnchoredPosition(position);
    eventData.Used = true;
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    const float deltaTime = GetGameObject().Manager().Loop().UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset({0, 0});

    if (!_dragging && deltaTime > 0 && (offset != glm::vec2(0) || _velocity != glm::vec2(0))) {
        glm::vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis chooses on its own, so one can spring back while the other still coasts.
            // The spring takes precedence over inertia outside the bounds.
            if (_movementType == MovementType::Elastic && offset[axis] != 0) {
                float speed = _velocity[axis];
                position[axis] =
                    SmoothDamp(position[axis], position[axis] + offset[axis], speed, _elasticity, deltaTime);
                if (std::abs(speed) < 1) speed = 0;
                _velocity[axis] = speed;
            } else if (_inertia) {
                // Raising the rate to the elapsed time makes the slowdown independent of frame
                // rate: at 0.135, a speed of 1000 falls to 135 after one second, however many
                // frames that takes. Speeds under 1 are cut to zero so that the motion ends.
                _velocity[axis] *= std::pow(_decelerationRate, deltaTime);
                if (std::abs(_velocity[axis]) < 1) _velocity[axis] = 0;
                position[axis] += _velocity[axis] * deltaTime;
            } else {
                _velocity[axis] = 0;
            }
        }
        if (_movementType == MovementType::Clamped)
            position += CalculateOffset(position - content->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }

    const glm::vec2 now = content->AnchoredPosition();
    if (_dragging && _inertia && deltaTime > 0 && _hasPrevious) {
        const glm::vec2 dragVelocity = (now - _previousPosition) / deltaTime;
        // Blends towards the latest drag speed, by about a sixth per frame at 60 frames a second.
        // Holding the pointer still before release lets the speed fade, so the content is not
        // thrown.
        _velocity = glm::mix(_velocity, dragVelocity, std::min(1.0f, deltaTime * 10));
    }
    // Compares with the last LateUpdate, so moves made by other code count too. The stored value
    // was read before the observers run, so a move they make is reported on the next frame.
    if (_hasPrevious && now != _previousPosition) _onValueChanged->OnNext(NormalizedPosition());
    _previousPosition = now;
    _hasPrevious = true;
}

}  // namespace engine::ui
