#pragma once

#include <memory>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

enum class ToggleTransition : int { None = 0, Fade = 1 };

// An on/off control: a click flips it while it is active and interactable. The check graphic
// shows while on (faded over 0.1 s of unscaled time with the Fade transition).
//
// Authored fields: those of Selectable, "isOn", "graphic", "toggleTransition".
class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Toggle() = default;
    static void DescribeFields(scene::FieldList<Toggle>& fields);

    bool IsOn() const noexcept { return _isOn; }
    // A change notifies OnValueChanged.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    rx::Observable<bool> OnValueChanged() const { return _onValueChanged; }

    Graphic* CheckGraphic() const { return _graphic.Get(); }
    void SetCheckGraphic(Graphic* graphic);
    ToggleTransition GetToggleTransition() const noexcept { return _toggleTransition; }
    void SetToggleTransition(ToggleTransition transition) noexcept { _toggleTransition = transition; }

    void OnPointerClick(PointerEventData& eventData) override;

  protected:
    void OnEnable() override;

  private:
    void Set(bool on, bool notify);
    void ShowCheck(bool instant);

    bool _isOn = true;
    scene::Handle<Graphic> _graphic;
    ToggleTransition _toggleTransition = ToggleTransition::Fade;
    std::shared_ptr<rx::Subject<bool>> _onValueChanged = std::make_shared<rx::Subject<bool>>();
};

}  // namespace engine::ui
