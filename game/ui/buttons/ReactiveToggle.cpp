/*
 * Shows one of two images according to the toggle's state. Awake passes the authored values to the
 * toolkit's toggle and then subscribes to its changes; both the first display and later changes go
 * through ApplyState.
 */
#include "game/ui/buttons/ReactiveToggle.h"

namespace qf {

void ReactiveToggle::DescribeFields(engine::scene::FieldList<ReactiveToggle>& fields) {
    DescribeSelectableFields(fields);
    fields.Add("isOn", &ReactiveToggle::_authoredIsOn)
        .Add("graphic", &ReactiveToggle::_authoredGraphic)
        .Add("toggleTransition", &ReactiveToggle::_authoredTransition)
        .Add("_background", &ReactiveToggle::_background)
        .Add("_checkMark", &ReactiveToggle::_checkMark);
}

void ReactiveToggle::SetImages(engine::ui::Image* background, engine::ui::Image* checkMark) {
    _background = background;
    _checkMark = checkMark;
    ApplyState(IsOn());
}

void ReactiveToggle::Awake() {
    SetIsOnWithoutNotify(_authoredIsOn);
    if (engine::ui::Graphic* graphic = _authoredGraphic.Get()) SetCheckGraphic(graphic);
    SetToggleTransition(_authoredTransition);
    // The state was set without notifying and the subscription does not exist yet, so the images
    // have to be brought into line by hand.
    ApplyState(IsOn());
    _valueChanged = OnValueChanged()->Subscribe([this](const bool& isOn) { ApplyState(isOn); });
    Toggle::Awake();
}

// The subscription captures a bare this, so it must end before the toggle is gone.
void ReactiveToggle::OnDestroy() {
    if (_valueChanged) _valueChanged->Dispose();
    Toggle::OnDestroy();
}

void ReactiveToggle::ApplyState(bool isOn) {
    if (engine::ui::Image* background = _background.Get()) background->SetEnabled(!isOn);
    if (engine::ui::Image* checkMark = _checkMark.Get()) checkMark->SetEnabled(isOn);
}

}  // namespace qf
