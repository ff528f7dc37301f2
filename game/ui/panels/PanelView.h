#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/buttons/IButton.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/panels/PanelConfig.h"

namespace qf {

// Base of every panel view. It builds its open and close tweens once, on first use, and rewinds
// and replays them afterwards; both are killed with completion when the view is destroyed.
// Derived views may replace the two tweens (CreateShowAnimation, CreateHideAnimation).
//
// Authored fields: "_panelConfig" (a template whose root holds a PanelConfig), "_panelRect" (the
// rectangle that moves or scales; none: the view's own), "_canvas", "_canvasScaler" (its
// reference width is the slide distance), "_closeButton" (a ReactiveButton).
class PanelView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<PanelView>& fields) {
        DescribePanelViewFields(fields);
    }

    qf::PanelConfig* PanelConfig() const { return _panelConfig.Get(); }
    engine::ui::RectTransform* PanelRect() const;
    IButton* CloseButton() const { return _closeButton.Get(); }
    engine::scene::Transform* CloseButtonTransform() const;

    // The object's active state: whether it is shown.
    bool Visible() const;
    void SetVisible(bool visible);

    // Play the (rewound) open / close tween and return it.
    engine::tween::TweenPtr Show();
    engine::tween::TweenPtr Hide();

    // The slide distance: the canvas scaler's reference width, not the screen's.
    float CalculateXOffsetPosition() const;

    // For views put together in code.
    void SetParts(qf::PanelConfig* config, engine::ui::RectTransform* panelRect,
                  engine::ui::CanvasScaler* scaler, ReactiveButton* closeButton);

  protected:
    // The base builds them from the panel config; the show tween makes the view visible when it
    // starts playing, the hide tween hides it when it reaches its end.
    virtual engine::tween::TweenPtr CreateShowAnimation();
    virtual engine::tween::TweenPtr CreateHideAnimation();

    void OnDestroy() override;

    // Throws std::logic_error naming the view when it has no panel config.
    qf::PanelConfig& RequireConfig() const;
    engine::ui::RectTransform& RequirePanelRect() const;

    template <class T>
    static void DescribePanelViewFields(engine::scene::FieldList<T>& fields) {
        fields.Template("_panelConfig", &PanelView::_panelConfig)
            .Add("_panelRect", &PanelView::_panelRect)
            .Add("_canvas", &PanelView::_canvas)
            .Add("_canvasScaler", &PanelView::_canvasScaler)
            .Add("_closeButton", &PanelView::_closeButton);
    }

  private:
    engine::scene::Handle<qf::PanelConfig> _panelConfig;
    engine::scene::Handle<engine::ui::RectTransform> _panelRect;
    engine::scene::Handle<engine::ui::Canvas> _canvas;
    engine::scene::Handle<engine::ui::CanvasScaler> _canvasScaler;
    engine::scene::Handle<ReactiveButton> _closeButton;
    engine::tween::TweenPtr _showAnimation;
    engine::tween::TweenPtr _hideAnimation;
};

}  // namespace qf
