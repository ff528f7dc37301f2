#pragma once

#include "engine/ui/RectTransform.h"

namespace qf {

enum class AnchorPresets : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
    VertStretchLeft = 9,
    VertStretchRight = 10,
    VertStretchCenter = 11,
    HorStretchTop = 12,
    HorStretchMiddle = 13,
    HorStretchBottom = 14,
    StretchAll = 15,
};

enum class PivotPresets : int {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// The editor's anchor and pivot presets, for layout rectangles built in code.
namespace LayoutRectExtensions {

// A value outside the presets leaves the rectangle as it is.
void SetAnchor(engine::ui::RectTransform& rect, AnchorPresets preset);
void SetPivot(engine::ui::RectTransform& rect, PivotPresets preset);

}  // namespace LayoutRectExtensions
}  // namespace qf
