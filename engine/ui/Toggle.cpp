/*
 * Keeps the on/off state and the alpha of the check graphic in step. Both setters and a click end
 * in Set, which drops an unchanged value.
 */
#include "engine/ui/Toggle.h"

namespace engine::ui {

void Toggle::DescribeFields(scene::FieldList<Toggle>& fields) {
    DescribeSelectableFields(fields);
    fields.Add("isOn", &Toggle::_isOn)
        .Add("graphic", &Toggle::_graphic)
        .Add("toggleTransition", &Toggle::_toggleTransition);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Enabling snaps the alpha to the stored state, without a fade.
    ShowCheck(true);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::SetCheckGraphic(Graphic* graphic) {
    _graphic = graphic;
    ShowCheck(true);
}

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    // Stored before notifying, so a handler that reads IsOn() gets the new value.
    _isOn = on;
    ShowCheck(_toggleTransition == ToggleTransition::None);
    if (notify) _onValueChanged->OnNext(on);
}

void Toggle::ShowCheck(bool instant) {
    if (Graphic* graphic = _graphic.Get())
        graphic->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace engine::ui
