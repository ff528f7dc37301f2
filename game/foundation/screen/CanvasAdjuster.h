#pragma once

#include <glm/vec2.hpp>

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace qf {

// Insets in canvas units, by side.
struct RectOffset {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;

    bool operator==(const RectOffset&) const = default;
};

// Keeps a portrait layout authored at 9:16 whole on taller phones: raises the canvas scaler's
// reference height (or a world-space canvas's size) by 0.5625 / aspect, and insets the content
// rectangle by the top and bottom safe areas plus an extra padding. Works only on change: a new
// aspect factor, a safe-area height that moved by more than KFloatEpsilon, or a setter. A
// minimised (0×0) screen is skipped.
//
// Authored fields: "_adjustForSafeArea", "_contentRect", "_extraPaddingLeft",
// "_extraPaddingRight", "_extraPaddingTop", "_extraPaddingBottom", "_adjustTop",
// "_adjustBottom".
class CanvasAdjuster : public engine::scene::Component {
  public:
    static constexpr float KFloatEpsilon = 0.01f;

    static void DescribeFields(engine::scene::FieldList<CanvasAdjuster>& fields);

    bool AdjustTopSafeArea() const noexcept { return _adjustTop; }
    void SetAdjustTopSafeArea(bool adjust);
    bool AdjustBottomSafeArea() const noexcept { return _adjustBottom; }
    void SetAdjustBottomSafeArea(bool adjust);
    RectOffset ExtraPadding() const noexcept;
    void SetExtraPadding(const RectOffset& padding);
    void ForceUpdate();

    engine::ui::RectTransform* ContentLayoutRect() const { return _contentRect.Get(); }
    engine::ui::CanvasScaler* CanvasScaler() const { return _canvasScaler.Get(); }

    // Set in code (the authored switch).
    void SetAdjustForSafeArea(bool adjust) noexcept { _adjustForSafeArea = adjust; }
    void SetContentLayoutRect(engine::ui::RectTransform* rect) { _contentRect = rect; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void AdjustLayout(bool force);
    bool AdjustReferenceResolution(bool force);
    void ResizeContent(bool force);
    float SafeHeight(float pixels) const;

    bool _adjustForSafeArea = false;
    engine::scene::Handle<engine::ui::RectTransform> _contentRect;
    int _extraPaddingLeft = 0;
    int _extraPaddingRight = 0;
    int _extraPaddingTop = 0;
    int _extraPaddingBottom = 0;
    bool _adjustTop = true;
    bool _adjustBottom = true;

    engine::scene::Handle<engine::ui::CanvasScaler> _canvasScaler;
    engine::scene::Handle<engine::ui::Canvas> _canvas;
    engine::scene::Handle<engine::ui::RectTransform> _canvasRect;
    glm::vec2 _baseSize{0, 0};
    float _previousHeightFactor = 0;
    float _previousTopSafeAreaHeight = 0;
    float _previousBottomSafeAreaHeight = 0;
};

}  // namespace qf
