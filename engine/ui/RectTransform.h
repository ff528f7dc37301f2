#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/FieldList.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::scene {
class Transform;
}

namespace engine::ui {

enum class Axis : int { Horizontal = 0, Vertical = 1 };

// The layout rectangle of a UI object, relative to its parent's rectangle:
//   size              = parent size × (anchorMax − anchorMin) + sizeDelta
//   pivot position    = anchor reference + anchoredPosition, where the anchor reference is the
//                       point between the anchors at the pivot's proportions
// The object's Transform carries the result (its local x and y are the pivot's position in the
// parent's space), so scale, rotation and world positions work as for any object, and code
// that moves the Transform directly moves the rectangle with it. Re-parenting that keeps the
// world pose keeps the rectangle on screen; re-parenting that keeps the local pose keeps the
// anchored position. Without a parent rectangle the size is sizeDelta and the anchored position
// is the local position.
//
// Authored fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta".
class RectTransform final : public UiBehaviour {
  public:
    RectTransform() : UiBehaviour(UiKind::RectTransform) {}
    static void DescribeFields(scene::FieldList<RectTransform>& fields);

    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 value);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 value);
    // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 value);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 value);
    // Keeps the anchors and sets sizeDelta so that the rectangle is `size` long on `axis`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In the object's own space: the pivot is at the origin.
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().Size(); }
    // Lower left, upper left, upper right, lower right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    // The bounds of the world corners in x and y; for screen-space canvases, screen pixels.
    Rect WorldRect() const;

    // Null for a root and for a parent that is no UI object.
    RectTransform* ParentRect() const;

    // Brings the Transform in line with the rectangle again, for this object and every
    // rectangle below it (after something that changes a parent's size).
    void ForceUpdateRectTransforms();

    // The canvas sizes its own root rectangle from the screen; the Transform is the canvas's.
    void DriveAsCanvasRoot(glm::vec2 size);
    bool IsDrivenByCanvas() const noexcept { return _drivenByCanvas; }
    void ReleaseCanvasDrive() noexcept { _drivenByCanvas = false; }

    // For the UI pass, which walks parents before children: the rectangle for a given parent
    // rectangle, after syncing the Transform. `hasParent` false: a root.
    Rect LayoutFor(const Rect* parentRect);

  protected:
    void Awake() override;

  private:
    Rect ComputeRect(const Rect* parentRect) const;
    glm::vec2 AnchorReference(const Rect* parentRect) const;
    // Adopts a move of the Transform made by other code; after a re-parent that kept the local
    // pose it keeps the anchored position instead and re-places the Transform.
    void Pull() const;
    // Writes the pivot position for the current parent rectangle into the Transform.
    void Push(const Rect* parentRect);
    void PushWithParent();
    void Changed(bool sizeChanged);
    void RelayoutChildren();

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    mutable glm::vec2 _anchoredPosition{0, 0};
    glm::vec2 _sizeDelta{100, 100};

    // What was last written to the Transform, to tell our writes from other code's.
    mutable glm::vec2 _lastLocal{0, 0};
    mutable const scene::Transform* _lastParent = nullptr;
    mutable bool _synced = false;
    bool _drivenByCanvas = false;
};

}  // namespace engine::ui
