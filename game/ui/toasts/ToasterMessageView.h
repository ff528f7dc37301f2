#pragma once

#include <string_view>

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "game/ui/panels/PanelView.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace qf {

// The toast strip. Whatever its panel config's animation type, it enters from the left while
// fading in and leaves to the right while fading out; the durations and eases are the config's.
// Both animations are built once and replayed.
//
// Authored fields: those of PanelView, "_text", "_canvasGroup".
class ToasterMessageView : public PanelView {
  public:
    static void DescribeFields(engine::scene::FieldList<ToasterMessageView>& fields);

    void SetText(std::string_view message);
    engine::ui::CanvasGroup* CanvasGroup() const { return _canvasGroup.Get(); }
    engine::ui::Text* Text() const { return _text.Get(); }

    // Stops the running show and hide animations where they stand, so an old toast's hide can
    // never take the strip away from a new one.
    void StopAnimations();

  protected:
    engine::tween::TweenPtr CreateShowAnimation() override;
    engine::tween::TweenPtr CreateHideAnimation() override;

  private:
    engine::scene::Handle<engine::ui::Text> _text;
    engine::scene::Handle<engine::ui::CanvasGroup> _canvasGroup;
    engine::tween::TweenPtr _show;
    engine::tween::TweenPtr _hide;
};

}  // namespace qf
