#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qf {

// The mask blocker's background: a plain colour over its rectangle with the hole left out, in
// look and for touches, so the target below the hole keeps working.
//
// Authored fields: those of Graphic, "_hole".
class RaycastMaskBackground : public engine::ui::Graphic {
  public:
    static void DescribeFields(engine::scene::FieldList<RaycastMaskBackground>& fields);

    engine::ui::RectTransform* Hole() const { return _hole.Get(); }
    void SetHole(engine::ui::RectTransform* hole) { _hole = hole; }

    void Draw(const engine::ui::UiDrawContext& context, const engine::ui::DrawItem& item) const override;
    bool HitsLocalPoint(glm::vec2 localPoint, const engine::ui::Rect& localRect) const override;

  private:
    // The hole in this graphic's local space, clipped to `localRect`; false without an active hole.
    bool LocalHole(const engine::ui::Rect& localRect, engine::ui::Rect& hole) const;

    engine::scene::Handle<engine::ui::RectTransform> _hole;
};

}  // namespace qf
