/*
 * Turns presets into normalised anchor and pivot coordinates for a rectangle. x runs from 0 at the
 * left to 1 at the right, y from 0 at the bottom to 1 at the top, so TopLeft is {0, 1}. SetAnchor
 * picks a pair of corners and SetPivot a single point; neither calls the other, so a caller who
 * wants both has to make both calls.
 */
#include "game/foundation/extensions/LayoutRectExtensions.h"

namespace qf::LayoutRectExtensions {

void SetAnchor(engine::ui::RectTransform& rect, AnchorPresets preset) {
    // No value is given here: each case sets both corners, so a new case must do the same before
    // the setters below read them.
    glm::vec2 min;
    glm::vec2 max;
    switch (preset) {
        case AnchorPresets::TopLeft:
            min = max = {0, 1};
            break;
        case AnchorPresets::TopCenter:
            min = max = {0.5f, 1};
            break;
        case AnchorPresets::TopRight:
            min = max = {1, 1};
            break;
        case AnchorPresets::MiddleLeft:
            min = max = {0, 0.5f};
            break;
        case AnchorPresets::MiddleCenter:
            min = max = {0.5f, 0.5f};
            break;
        case AnchorPresets::MiddleRight:
            min = max = {1, 0.5f};
            break;
        case AnchorPresets::BottomLeft:
            min = max = {0, 0};
            break;
        case AnchorPresets::BottomCenter:
            min = max = {0.5f, 0};
            break;
        case AnchorPresets::BottomRight:
            min = max = {1, 0};
            break;
        // The stretch presets pull the corners apart along one axis. Here x is 0 in both while y
        // spans 0 to 1, a vertical line along the left edge.
        case AnchorPresets::VertStretchLeft:
            min = {0, 0}, max = {0, 1};
            break;
        case AnchorPresets::VertStretchRight:
            min = {1, 0}, max = {1, 1};
            break;
        case AnchorPresets::VertStretchCenter:
            min = {0.5f, 0}, max = {0.5f, 1};
            break;
        case AnchorPresets::HorStretchTop:
            min = {0, 1}, max = {1, 1};
            break;
        case AnchorPresets::HorStretchMiddle:
            min = {0, 0.5f}, max = {1, 0.5f};
            break;
        case AnchorPresets::HorStretchBottom:
            min = {0, 0}, max = {1, 0};
            break;
        case AnchorPresets::StretchAll:
            min = {0, 0}, max = {1, 1};
            break;
        // Returns before either setter runs, so an unknown value cannot write half an anchor.
        default:
            return;
    }
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
}

void SetPivot(engine::ui::RectTransform& rect, PivotPresets preset) {
    // Starts from the current pivot because the switch has no default; an unknown value then
    // writes the same pivot back.
    glm::vec2 pivot = rect.Pivot();
    switch (preset) {
        case PivotPresets::TopLeft:
            pivot = {0, 1};
            break;
        case PivotPresets::TopCenter:
            pivot = {0.5f, 1};
            break;
        case PivotPresets::TopRight:
            pivot = {1, 1};
            break;
        case PivotPresets::MiddleLeft:
            pivot = {0, 0.5f};
            break;
        case PivotPresets::MiddleCenter:
            pivot = {0.5f, 0.5f};
            break;
        case PivotPresets::MiddleRight:
            pivot = {1, 0.5f};
            break;
        case PivotPresets::BottomLeft:
            pivot = {0, 0};
            break;
        case PivotPresets::BottomCenter:
            pivot = {0.5f, 0};
            break;
        case PivotPresets::BottomRight:
            pivot = {1, 0};
            break;
    }
    rect.SetPivot(pivot);
}

}  // namespace qf::LayoutRectExtensions
