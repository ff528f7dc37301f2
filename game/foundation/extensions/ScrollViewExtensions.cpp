/*
 * Scrolls by placing the content directly, from positions measured in the scroll view's own space.
 */
#include "game/foundation/extensions/ScrollViewExtensions.h"

#include "engine/scene/Transform.h"

namespace qf::ScrollViewExtensions {

void SnapTo(engine::ui::ScrollRect& scrollView, const engine::ui::RectTransform& child) {
    engine::ui::RectTransform* content = scrollView.Content();
    if (!content) return;
    const engine::scene::Transform& view = scrollView.GetTransform();
    const glm::vec3 contentPosition = view.InverseTransformPoint(content->GetTransform().Position());
    const glm::vec3 childPosition = view.InverseTransformPoint(child.GetTransform().Position());
    // With content at y 100 and the child at y -50, a vertical view puts the content at 150. An
    // axis that does not scroll keeps the content's coordinate; z becomes 0.
    content->GetTransform().SetLocalPosition(
        {scrollView.Horizontal() ? contentPosition.x - childPosition.x : contentPosition.x,
         scrollView.Vertical() ? contentPosition.y - childPosition.y : contentPosition.y, 0});
}

}  // namespace qf::ScrollViewExtensions
