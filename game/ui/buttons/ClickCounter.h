#pragma once

#include <string>

#include "engine/rx/Disposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace qf {

class AudioSourceComponent;

// Sounds every click of a button and counts it on a label: the one piece of behaviour of the
// engine's demonstration scene, so that a run shows input, sound and text working together.
//
// Authored fields: "_button" (a Button), "_label" (a Text), "_clickSound" (an AudioSource whose
// clip is played once per click), "_clickedText" (the label after a click; "{0}" becomes the
// number of clicks).
class ClickCounter : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ClickCounter>& fields);

    int Clicks() const noexcept { return _clicks; }
    // The label for a count: "{0}" in the clicked text replaced by it.
    std::string LabelFor(int clicks) const;

  private:
    void OnEnable() override;
    void OnDisable() override;
    void OnClicked();

    engine::scene::Handle<engine::ui::Button> _button;
    engine::scene::Handle<engine::ui::Text> _label;
    engine::scene::Handle<AudioSourceComponent> _clickSound;
    std::string _clickedText = "{0}";
    int _clicks = 0;
    engine::rx::DisposablePtr _subscription;
};

}  // namespace qf
