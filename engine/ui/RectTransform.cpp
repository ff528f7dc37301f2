/*
 * Keeps a layout rectangle and its object's Transform in agreement, in both directions. Setters
 * first call Pull, which folds outside moves of the Transform into the anchored position, then
 * change a value, then call Changed, which pushes the new pivot position out and lays out the
 * children if sizes may differ. The last written position and parent are the shared state that
 * tells an outside move from our own. Sizes are not cached: they are worked out by walking up to a
 * root or a canvas-driven rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::ui {

void RectTransform::DescribeFields(scene::FieldList<RectTransform>& fields) {
    fields.Add("anchorMin", &RectTransform::_anchorMin)
        .Add("anchorMax", &RectTransform::_anchorMax)
        .Add("pivot", &RectTransform::_pivot)
        .Add("anchoredPosition", &RectTransform::_anchoredPosition)
        .Add("sizeDelta", &RectTransform::_sizeDelta);
}

void RectTransform::Awake() { PushWithParent(); }

RectTransform* RectTransform::ParentRect() const {
    const scene::Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

// Gives the rectangle in the object's own space, with the pivot at the origin. In an 800 by 600
// parent, anchors (0,0) and (1,1) with sizeDelta (-20,-20) give 780 by 580, and a centred pivot
// puts the lower-left corner at (-390,-290).
Rect RectTransform::ComputeRect(const Rect* parentRect) const {
    const glm::vec2 size =
        parentRect ? parentRect->Size() * (_anchorMax - _anchorMin) + _sizeDelta : _sizeDelta;
    const glm::vec2 min = -_pivot * size;
    return {min.x, min.y, size.x, size.y};
}

Rect RectTransform::GetRect() const {
    if (!_drivenByCanvas) {
        if (const RectTransform* parent = ParentRect()) {
            const Rect parentRect = parent->GetRect();
            return ComputeRect(&parentRect);
        }
    }
    return ComputeRect(nullptr);
}

// The result is in the parent's local space, because the parent's Min is measured from its own
// pivot. For a parent 200 wide with a centred pivot, both x anchors at 1 give -100 + 200 = 100,
// its right edge.
glm::vec2 RectTransform::AnchorReference(const Rect* parentRect) const {
    if (!parentRect) return {0, 0};
    return parentRect->Min() + parentRect->Size() * glm::mix(_anchorMin, _anchorMax, _pivot);
}

void RectTransform::Pull() const {
    // Before the first Push there is no recorded position to compare with, and a canvas root's
    // Transform belongs to the canvas.
    if (!_synced || _drivenByCanvas) return;
    scene::Transform& transform = GetTransform();
    const glm::vec2 local(transform.LocalPosition());
    if (transform.Parent() != _lastParent) {
        const RectTransform* parent = ParentRect();
        Rect parentRect;
        if (parent) parentRect = parent->GetRect();
        const glm::vec2 reference = AnchorReference(parent ? &parentRect : nullptr);
        if (local != _lastLocal) {
            // Re-parented keeping the world pose: the rectangle stays where it is on screen.
            _anchoredPosition = local - reference;
        } else {
            // Re-parented keeping the local pose: the layout (anchored position) carries over,
            // as pooled views placed under a list expect.
            const glm::vec2 placed = reference + _anchoredPosition;
            transform.SetLocalPosition({placed, transform.LocalPosition().z});
            // The new position must be recorded here, before returning: the code at the end would
            // store the old local value, and the next Pull would take our own write for an outside
            // move.
            _lastLocal = placed;
            _lastParent = transform.Parent();
            return;
        }
    } else if (local != _lastLocal) {
        // With the same parent, a move of the Transform by (10,0) is a move of the anchored
        // position by (10,0), so no anchor reference is needed.
        _anchoredPosition += local - _lastLocal;
    }
    _lastLocal = local;
    _lastParent = transform.Parent();
}

void RectTransform::Push(const Rect* parentRect) {
    if (_drivenByCanvas) return;
    scene::Transform& transform = GetTransform();
    const glm::vec2 local = AnchorReference(parentRect) + _anchoredPosition;
    const glm::vec3& current = transform.LocalPosition();
    if (current.x != local.x || current.y != local.y) transform.SetLocalPosition({local, current.z});
    // Recorded even when the Transform already had this position, so that the next Pull sees no
    // change.
    _lastLocal = local;
    _lastParent = transform.Parent();
    _synced = true;
}

void RectTransform::PushWithParent() {
    if (const RectTransform* parent = _drivenByCanvas ? nullptr : ParentRect()) {
        const Rect parentRect = parent->GetRect();
        Push(&parentRect);
    } else {
        Push(nullptr);
    }
}

void RectTransform::RelayoutChildren() {
    const Rect own = GetRect();
    const scene::Transform& transform = GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        // The walk goes down only through children that have a RectTransform; rectangles below a
        // plain object are not reached.
        if (auto* child = transform.GetChild(i).GetGameObject().GetComponent<RectTransform>()) {
            child->LayoutFor(&own);
            child->RelayoutChildren();
        }
    }
}

void RectTransform::Changed(bool sizeChanged) {
    PushWithParent();
    // A change of position alone needs no child layout, since the children's local positions are
    // relative to this Transform and move with it.
    if (sizeChanged) RelayoutChildren();
}

// The given rectangle must be that of the actual parent, or null for none, because Pull looks the
// parent up itself after a re-parent.
Rect RectTransform::LayoutFor(const Rect* parentRect) {
    if (_drivenByCanvas) return ComputeRect(nullptr);
    Pull();
    Push(parentRect);
    return ComputeRect(parentRect);
}

void RectTransform::ForceUpdateRectTransforms() {
    Pull();
    Changed(true);
}

// Although const, this can write to the Transform, when Pull re-places an object after a
// re-parent.
glm::vec2 RectTransform::AnchoredPosition() const {
    Pull();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    Pull();
    _anchoredPosition = value;
    Changed(false);
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    // Pull has to run before the anchor changes, since after a re-parent it works out the
    // reference from the current anchors.
    Pull();
    _anchorMin = value;
    Changed(true);
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    Pull();
    _anchorMax = value;
    Changed(true);
}

void RectTransform::SetPivot(glm::vec2 value) {
    Pull();
    _pivot = value;
    Changed(true);
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    Pull();
    _sizeDelta = value;
    Changed(true);
}

glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + _sizeDelta * (glm::vec2(1) - _pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. With pivot 0.5, size 100
// and anchored position 50, a new value of 10 gives size 90 and position 55: the corners are then
// at 10 and 100.
void RectTransform::SetOffsetMin(glm::vec2 value) {
    Pull();
    const glm::vec2 offset = value - (_anchoredPosition - _sizeDelta * _pivot);
    _sizeDelta -= offset;
    _anchoredPosition += offset * (glm::vec2(1) - _pivot);
    Changed(true);
}

// The mirror case: the lower-left corner stays, so the pivot moves by its own share of the offset.
void RectTransform::SetOffsetMax(glm::vec2 value) {
    Pull();
    const glm::vec2 offset = value - (_anchoredPosition + _sizeDelta * (glm::vec2(1) - _pivot));
    _sizeDelta += offset;
    _anchoredPosition += offset * _pivot;
    Changed(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Pull();
    const RectTransform* parent = _drivenByCanvas ? nullptr : ParentRect();
    const glm::vec2 parentSize = parent ? parent->GetRect().Size() : glm::vec2(0);
    const int i = static_cast<int>(axis);
    // In a parent 800 long with anchors 0 and 1, a size of 500 gives a delta of -300. Without a
    // parent the delta is the size itself.
    _sizeDelta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
    Changed(true);
}

void RectTransform::DriveAsCanvasRoot(glm::vec2 size) {
    // Compared before the fields are overwritten, so repeated calls with the same size do not lay
    // out the whole tree again.
    const bool changed = !_drivenByCanvas || size != _sizeDelta || _anchorMin != glm::vec2(0) ||
                         _anchorMax != glm::vec2(0) || _pivot != glm::vec2(0.5f);
    _drivenByCanvas = true;
    _anchorMin = _anchorMax = {0, 0};
    _pivot = {0.5f, 0.5f};
    _sizeDelta = size;
    if (changed) RelayoutChildren();
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect rect = GetRect();
    const glm::mat4 world = GetTransform().LocalToWorldMatrix();
    const auto at = [&world](float x, float y) { return glm::vec3(world * glm::vec4(x, y, 0, 1)); };
    const glm::vec2 min = rect.Min();
    const glm::vec2 max = rect.Max();
    return {at(min.x, min.y), at(min.x, max.y), at(max.x, max.y), at(max.x, min.y)};
}

Rect RectTransform::WorldRect() const {
    const auto corners = GetWorldCorners();
    // Starting from a real corner instead of zero keeps the origin out of the bounds.
    glm::vec2 min(corners[0]);
    glm::vec2 max(corners[0]);
    for (const glm::vec3& corner : corners) {
        min = glm::min(min, glm::vec2(corner));
        max = glm::max(max, glm::vec2(corner));
    }
    return Rect::MinMax(min, max);
}

}  // namespace engine::ui
