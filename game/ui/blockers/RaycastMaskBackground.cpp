/*
 * Fills a rectangle except for a rectangular hole, and lets touches through that same hole.
 * LocalHole is the shared step: it brings the hole's world rectangle into this graphic's space,
 * and both Draw and HitsLocalPoint work from its result, so the look and the touch area agree.
 * When it returns false, both treat the whole rectangle as solid.
 */
#include "game/ui/blockers/RaycastMaskBackground.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiDraw.h"

namespace qf {

void RaycastMaskBackground::DescribeFields(engine::scene::FieldList<RaycastMaskBackground>& fields) {
    DescribeGraphicFields(fields);
    fields.Add("_hole", &RaycastMaskBackground::_hole);
}

bool RaycastMaskBackground::LocalHole(const engine::ui::Rect& localRect, engine::ui::Rect& hole) const {
    const engine::ui::RectTransform* holeRect = _hole.Get();
    if (!holeRect || !holeRect->GetGameObject().ActiveInHierarchy()) return false;
    const engine::ui::Rect world = holeRect->WorldRect();
    const glm::vec3 a = GetTransform().InverseTransformPoint(glm::vec3(world.Min(), 0.0f));
    const glm::vec3 b = GetTransform().InverseTransformPoint(glm::vec3(world.Max(), 0.0f));
    // Sorted again because a mirrored transform can swap the corners: (40, 10) and (-20, 30)
    // become min (-20, 10) and max (40, 30).
    hole =
        engine::ui::Rect::MinMax(glm::min(glm::vec2(a), glm::vec2(b)), glm::max(glm::vec2(a), glm::vec2(b)))
            .Intersect(localRect);
    // A hole with no area left after clipping counts as no hole.
    return hole.Width > 0 && hole.Height > 0;
}

void RaycastMaskBackground::Draw(const engine::ui::UiDrawContext& context,
                                 const engine::ui::DrawItem& item) const {
    const engine::render::Color color = DrawColor(item);
    // Written as a negated comparison so that a NaN alpha is skipped too.
    if (!(color.a > 0) || !context.List) return;
    const engine::ui::Rect& rect = item.LocalRect;
    engine::ui::Rect hole;
    if (!LocalHole(rect, hole)) {
        engine::ui::DrawFilledRect(context, item.Mapping, rect, color);
        return;
    }
    // Below, above, left and right of the hole.
    const glm::vec2 min = rect.Min();
    const glm::vec2 max = rect.Max();
    // The first two strips take the full width and the side strips only the hole's height, so none
    // overlap; an overlap would show in a translucent colour. For a 100 by 100 rectangle at the
    // origin with a hole from (30, 40) to (60, 70), the areas are 4000 + 3000 + 900 + 1200 = 9100,
    // which is 10000 less the hole's 900.
    const engine::ui::Rect parts[] = {
        engine::ui::Rect::MinMax(min, {max.x, hole.Y}),
        engine::ui::Rect::MinMax({min.x, hole.Max().y}, max),
        engine::ui::Rect::MinMax({min.x, hole.Y}, {hole.X, hole.Max().y}),
        engine::ui::Rect::MinMax({hole.Max().x, hole.Y}, {max.x, hole.Max().y}),
    };
    for (const engine::ui::Rect& part : parts) {
        // A hole that touches an edge leaves the strip on that side without area.
        if (part.Width > 0 && part.Height > 0) engine::ui::DrawFilledRect(context, item.Mapping, part, color);
    }
}

bool RaycastMaskBackground::HitsLocalPoint(glm::vec2 localPoint, const engine::ui::Rect& localRect) const {
    if (!localRect.Contains(localPoint)) return false;
    engine::ui::Rect hole;
    return !LocalHole(localRect, hole) || !hole.Contains(localPoint);
}

}  // namespace qf
