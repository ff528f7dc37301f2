/*
 * Fits a canvas to the screen in two steps that run at Awake, on each Update and after a setter
 * that calls ForceUpdate. AdjustReferenceResolution first stretches the height on narrow screens,
 * then ResizeContent turns safe-area pixels into canvas units and offsets the content rectangle.
 * The last height factor and safe-area heights are remembered, so an unforced pass can skip values
 * that have not moved.
 */
#include "game/foundation/screen/CanvasAdjuster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/foundation/screen/AspectRatioUtility.h"
#include "game/foundation/screen/SafeAreaUtility.h"

namespace qf {

void CanvasAdjuster::DescribeFields(engine::scene::FieldList<CanvasAdjuster>& fields) {
    fields.Add("_adjustForSafeArea", &CanvasAdjuster::_adjustForSafeArea)
        .Add("_contentRect", &CanvasAdjuster::_contentRect)
        .Add("_extraPaddingLeft", &CanvasAdjuster::_extraPaddingLeft)
        .Add("_extraPaddingRight", &CanvasAdjuster::_extraPaddingRight)
        .Add("_extraPaddingTop", &CanvasAdjuster::_extraPaddingTop)
        .Add("_extraPaddingBottom", &CanvasAdjuster::_extraPaddingBottom)
        .Add("_adjustTop", &CanvasAdjuster::_adjustTop)
        .Add("_adjustBottom", &CanvasAdjuster::_adjustBottom);
}

void CanvasAdjuster::Awake() {
    _canvasScaler = GetComponent<engine::ui::CanvasScaler>();
    if (!_canvasScaler)
        throw std::logic_error("Object reference not set: CanvasAdjuster on \"" + Name() +
                               "\" needs a CanvasScaler");
    _canvas = GetComponent<engine::ui::Canvas>();
    // A world-space canvas is resized through its own rectangle, so that size is the base;
    // otherwise, also without a canvas, the scaler's reference resolution is. The base is read
    // once, before the first layout overwrites it: reading it again later would compound the
    // growth.
    if (_canvas && _canvas->GetRenderMode() == engine::ui::RenderMode::WorldSpace) {
        _canvasRect = GetComponent<engine::ui::RectTransform>();
        if (_canvasRect) _baseSize = _canvasRect->Size();
    } else {
        _baseSize = _canvasScaler->ReferenceResolution();
    }
    AdjustLayout(false);
}

void CanvasAdjuster::Update() { AdjustLayout(false); }

void CanvasAdjuster::SetAdjustTopSafeArea(bool adjust) {
    _adjustTop = adjust;
    // Forced because the safe-area height itself has not moved, so the comparison in ResizeContent
    // would skip the new inset.
    ForceUpdate();
}

void CanvasAdjuster::SetAdjustBottomSafeArea(bool adjust) {
    _adjustBottom = adjust;
    ForceUpdate();
}

RectOffset CanvasAdjuster::ExtraPadding() const noexcept {
    return {_extraPaddingLeft, _extraPaddingRight, _extraPaddingTop, _extraPaddingBottom};
}

void CanvasAdjuster::SetExtraPadding(const RectOffset& padding) {
    _extraPaddingLeft = padding.Left;
    _extraPaddingRight = padding.Right;
    _extraPaddingTop = padding.Top;
    _extraPaddingBottom = padding.Bottom;
    ForceUpdate();
}

void CanvasAdjuster::ForceUpdate() { AdjustLayout(true); }

void CanvasAdjuster::AdjustLayout(bool force) {
    // A minimised window has no shape to adapt to; the last layout stays.
    if (!_canvasScaler || AspectRatioUtility::ScreenWidth() <= 0 || AspectRatioUtility::ScreenHeight() <= 0)
        return;
    // The order matters: SafeHeight converts with the reference height set here. A changed factor
    // therefore also forces the insets, even when their pixel heights are the same.
    const bool changed = AdjustReferenceResolution(force);
    if (_adjustForSafeArea) ResizeContent(force || changed);
}

bool CanvasAdjuster::AdjustReferenceResolution(bool force) {
    const float factor = AspectRatioUtility::KMinimumAspectRatio / AspectRatioUtility::AspectRatio();
    // The remembered factor starts at 0, so the unforced pass from Awake gets through on ordinary
    // screen shapes.
    if (std::abs(factor - _previousHeightFactor) < KFloatEpsilon && !force) return false;
    _previousHeightFactor = factor;
    // Only growth is applied. A 1440×3200 screen has aspect 0.45 and factor 1.25, so a 1080×1920
    // base becomes 1080×2400; on a screen wider than 9:16 the factor is below 1 and the height
    // stays 1920.
    const float grow = std::max(factor, 1.0f);
    if (_canvasRect) {
        // The width follows the screen's aspect instead of the base width: 1920 * 1.25 * 0.45 =
        // 1080, but 1440 at aspect 0.75, where the height stays 1920.
        _canvasRect->SetSizeDelta(
            {_baseSize.y * grow * AspectRatioUtility::AspectRatio(), _baseSize.y * grow});
    } else {
        _canvasScaler->SetReferenceResolution({_baseSize.x, _baseSize.y * grow});
    }
    return true;
}

// Screen pixels to canvas units by the ratio of heights: 160 pixels on a 3200-pixel screen with
// reference height 2400 give 120.
float CanvasAdjuster::SafeHeight(float pixels) const {
    return _canvasScaler->ReferenceResolution().y * pixels /
           static_cast<float>(AspectRatioUtility::ScreenHeight());
}

void CanvasAdjuster::ResizeContent(bool force) {
    engine::ui::RectTransform* content = _contentRect.Get();
    if (!content) return;
    const RectOffset padding = ExtraPadding();
    if (_adjustTop) {
        const float top = SafeAreaUtility::TopSafeAreaHeight();
        if (std::abs(_previousTopSafeAreaHeight - top) > KFloatEpsilon || force) {
            _previousTopSafeAreaHeight = top;
            const float inset = SafeHeight(_previousTopSafeAreaHeight);
            content->SetOffsetMax(
                {static_cast<float>(padding.Right), static_cast<float>(padding.Top) - inset});
        }
    } else {
        // With the inset off, the padding alone is written and the remembered height is left
        // untouched.
        content->SetOffsetMax({static_cast<float>(padding.Right), static_cast<float>(padding.Top)});
    }
    if (_adjustBottom) {
        const float bottom = SafeAreaUtility::BottomSafeAreaHeight();
        if (std::abs(_previousBottomSafeAreaHeight - bottom) > KFloatEpsilon || force) {
            _previousBottomSafeAreaHeight = bottom;
            const float inset = SafeHeight(_previousBottomSafeAreaHeight);
            content->SetOffsetMin(
                {static_cast<float>(padding.Left), static_cast<float>(padding.Bottom) + inset});
        }
    } else {
        content->SetOffsetMin({static_cast<float>(padding.Left), static_cast<float>(padding.Bottom)});
    }
}

}  // namespace qf
