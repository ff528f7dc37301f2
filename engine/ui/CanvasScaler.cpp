/*
 * Turns a screen size into one uniform canvas scale, either a fixed factor or one derived from how
 * the screen compares with the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void CanvasScaler::DescribeFields(scene::FieldList<CanvasScaler>& fields) {
    fields.Add("uiScaleMode", &CanvasScaler::_uiScaleMode)
        .Add("referenceResolution", &CanvasScaler::_referenceResolution)
        .Add("screenMatchMode", &CanvasScaler::_screenMatchMode)
        .Add("matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight)
        .Add("scaleFactor", &CanvasScaler::_scaleFactor)
        .Add("referencePixelsPerUnit", &CanvasScaler::_referencePixelsPerUnit);
}

float CanvasScaler::ScaleForScreen(glm::vec2 screenSize, glm::vec2 referenceResolution, ScreenMatchMode mode,
                                   float matchWidthOrHeight) {
    // Keeps zero, negative and NaN sizes away from the division and the logarithms.
    if (!(screenSize.x > 0 && screenSize.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0))
        return 1;
    // A 2160 x 1920 screen against 1080 x 1920 gives (2, 1): Expand takes 1, so the canvas is
    // never smaller than the reference, and Shrink takes 2, so it is never larger.
    const glm::vec2 ratio = screenSize / referenceResolution;
    switch (mode) {
        case ScreenMatchMode::Expand:
            return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink:
            return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending the logarithms keeps a half-way match fair: twice as wide and half as tall
            // cancel out.
            const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            const float logWidth = std::log2(ratio.x);
            const float logHeight = std::log2(ratio.y);
            // With the ratio (2, 1) and match 0.5 the logarithms 1 and 0 blend to 0.5, a scale of
            // about 1.41.
            return std::exp2(logWidth + (logHeight - logWidth) * match);
        }
    }
}

float CanvasScaler::ComputeScaleFactor(glm::vec2 screenSize) const {
    // The screen size plays no part here, and a factor that is not positive counts as 1.
    if (_uiScaleMode == ScaleMode::ConstantPixelSize) return _scaleFactor > 0 ? _scaleFactor : 1.0f;
    return ScaleForScreen(screenSize, _referenceResolution, _screenMatchMode, _matchWidthOrHeight);
}

}  // namespace engine::ui
