#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/FieldList.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

enum class ScaleMode : int { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// Sets the scale factor of the root canvas on its object, so a layout authored for the
// reference resolution fills screens of other sizes. The canvas asks it once per UI pass.
//
// Authored fields: "uiScaleMode", "referenceResolution", "screenMatchMode",
// "matchWidthOrHeight", "scaleFactor", "referencePixelsPerUnit".
class CanvasScaler final : public UiBehaviour {
  public:
    static constexpr glm::vec2 kDefaultReferenceResolution{1080, 1920};

    CanvasScaler() : UiBehaviour(UiKind::CanvasScaler) {}
    static void DescribeFields(scene::FieldList<CanvasScaler>& fields);

    ScaleMode UiScaleMode() const noexcept { return _uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode) noexcept { _uiScaleMode = mode; }
    glm::vec2 ReferenceResolution() const noexcept { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 resolution) noexcept { _referenceResolution = resolution; }
    ScreenMatchMode GetScreenMatchMode() const noexcept { return _screenMatchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode) noexcept { _screenMatchMode = mode; }
    // 0 matches the width, 1 the height, in between a blend in log space.
    float MatchWidthOrHeight() const noexcept { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) noexcept { _matchWidthOrHeight = match; }
    // The factor of ConstantPixelSize.
    float ScaleFactor() const noexcept { return _scaleFactor; }
    void SetScaleFactor(float factor) noexcept { _scaleFactor = factor; }
    float ReferencePixelsPerUnit() const noexcept { return _referencePixelsPerUnit; }

    // The canvas scale for a screen of that size (pixels); 1 for an empty screen or reference.
    float ComputeScaleFactor(glm::vec2 screenSize) const;
    static float ScaleForScreen(glm::vec2 screenSize, glm::vec2 referenceResolution, ScreenMatchMode mode,
                                float matchWidthOrHeight);

  private:
    ScaleMode _uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 _referenceResolution = kDefaultReferenceResolution;
    ScreenMatchMode _screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0;
    float _scaleFactor = 1;
    float _referencePixelsPerUnit = 100;
};

}  // namespace engine::ui
