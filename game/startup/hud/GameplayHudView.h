#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/screen/CanvasAdjuster.h"
#include "game/ui/buttons/ReactiveButton.h"

namespace qf {

// The gameplay scene's HUD: the pause button and the canvas adjuster that keeps the HUD clear of
// the banner.
//
// Authored fields: "_canvas", "_pauseButton", "_canvasAdjuster".
class GameplayHudView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<GameplayHudView>& fields) {
        fields.Add("_canvas", &GameplayHudView::_canvas)
            .Add("_pauseButton", &GameplayHudView::_pauseButton)
            .Add("_canvasAdjuster", &GameplayHudView::_canvasAdjuster);
    }

    engine::ui::Canvas* Canvas() const { return _canvas.Get(); }
    ReactiveButton* PauseButton() const { return _pauseButton.Get(); }
    qf::CanvasAdjuster* CanvasAdjuster() const { return _canvasAdjuster.Get(); }

  private:
    engine::scene::Handle<engine::ui::Canvas> _canvas;
    engine::scene::Handle<ReactiveButton> _pauseButton;
    engine::scene::Handle<qf::CanvasAdjuster> _canvasAdjuster;
};

}  // namespace qf
