#pragma once

#include "engine/rx/Disposable.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace qf {

// A toggle that swaps its background (off) and check-mark (on) images with its state.
//
// Authored fields: those of Selectable, "isOn", "graphic", "toggleTransition" (as the toolkit's
// toggle reads them), "_background", "_checkMark".
class ReactiveToggle : public engine::ui::Toggle {
  public:
    static void DescribeFields(engine::scene::FieldList<ReactiveToggle>& fields);

    engine::ui::Image* Background() const { return _background.Get(); }
    engine::ui::Image* CheckMark() const { return _checkMark.Get(); }
    void SetImages(engine::ui::Image* background, engine::ui::Image* checkMark);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ApplyState(bool isOn);

    engine::scene::Handle<engine::ui::Image> _background;
    engine::scene::Handle<engine::ui::Image> _checkMark;
    // The toolkit keeps its own toggle fields private; these carry the authored values to it.
    bool _authoredIsOn = true;
    engine::scene::Handle<engine::ui::Graphic> _authoredGraphic;
    engine::ui::ToggleTransition _authoredTransition = engine::ui::ToggleTransition::Fade;
    engine::rx::DisposablePtr _valueChanged;
};

}  // namespace qf
