#pragma once

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RectTransform;

// A cover of its colour over its whole rectangle with a round opening, soft at the edge, where the
// opening's rectangle lies (an ellipse when that is not square). Alpha is how far the opening is
// open: at 1 what lies under the cover shows through it, at 0 the cover is whole; values outside
// 0..1 count as the nearer end. So the cover itself is all it ever draws: the mask brings no
// colour of its own.
//
// Authored fields: those of Graphic, "_opening" (a RectTransform), "alpha", "softness" (the
// width of the soft edge in local units).
class SoftMask : public Graphic {
  public:
    static void DescribeFields(scene::FieldList<SoftMask>& fields);

    float Alpha() const noexcept { return _alpha; }
    void SetAlpha(float alpha) noexcept { _alpha = alpha; }
    RectTransform* Opening() const noexcept { return _opening.Get(); }

    void Draw(const UiDrawContext& context, const DrawItem& item) const override;

  private:
    scene::Handle<RectTransform> _opening;
    float _alpha = 0;
    float _softness = 24;
};

}  // namespace engine::ui
