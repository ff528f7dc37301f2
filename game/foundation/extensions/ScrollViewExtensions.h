#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace qf::ScrollViewExtensions {

// Moves the scroll view's content so that `child` sits at the view's origin, on the axes the
// view scrolls along.
void SnapTo(engine::ui::ScrollRect& scrollView, const engine::ui::RectTransform& child);

}  // namespace qf::ScrollViewExtensions
