/*
 * Turns pointer events and the interactable settings into one visual state and shows it on a
 * target graphic. The pointer handlers and SetInteractable change a flag and call Evaluate, which
 * asks ComputeState for the state and runs DoStateTransition if it differs from _state.
 * RefreshState does the same with a group answer supplied by its caller. Sprite names must pass
 * through ResolveSprites before a transition can show them.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::ui {

void Selectable::DescribeFields(scene::FieldList<Selectable>& fields) { DescribeSelectableFields(fields); }

void Selectable::Awake() {
    // Controls built in code, or authored without one, tint their own graphic.
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
    // Transitions read the resolved sprites, not the authored names, so the names have to be
    // looked up before a sprite swap can work.
    ResolveSprites();
}

// Runs the transition even if the state equals the stored one, because OnDisable reset the graphic
// and the look has to be applied again.
void Selectable::OnEnable() {
    _state = ComputeState(CanvasGroup::GroupsAllowInteraction(GetGameObject()));
    DoStateTransition(_state, true);
}

// Clearing the pointer flags keeps a control that was disabled while held from coming back
// pressed. The look is reset directly because DoStateTransition does nothing on a control that is
// not active and enabled.
void Selectable::OnDisable() {
    _pointerInside = false;
    _pointerDown = false;
    _state = SelectionState::Normal;
    // Back to the plain look without a transition, so a re-enabled control starts clean.
    if (Graphic* graphic = _targetGraphic.Get()) {
        if (_transition == Transition::ColorTint) graphic->CrossFadeColor({1, 1, 1, 1}, 0, true, true);
    }
    if (_transition == Transition::SpriteSwap) {
        if (Image* image = GetImage()) image->SetOverrideSprite(nullptr);
    }
}

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    Evaluate(false);
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::GroupsAllowInteraction(GetGameObject());
}

ColorBlock Selectable::Colors() const {
    return {_normalColor,   _highlightedColor, _pressedColor, _selectedColor,
            _disabledColor, _colorMultiplier,  _fadeDuration};
}

void Selectable::SetColors(const ColorBlock& colors) {
    _normalColor = colors.NormalColor;
    _highlightedColor = colors.HighlightedColor;
    _pressedColor = colors.PressedColor;
    _selectedColor = colors.SelectedColor;
    _disabledColor = colors.DisabledColor;
    _colorMultiplier = colors.ColorMultiplier;
    _fadeDuration = colors.FadeDuration;
    // The state has not changed, so Evaluate(false) would skip this; the current state is replayed
    // without a fade. An inactive control picks up the colours in OnEnable.
    if (IsActiveAndEnabled()) DoStateTransition(_state, true);
}

SpriteState Selectable::Sprites() const {
    return {_highlightedSprite, _pressedSprite, _selectedSprite, _disabledSprite};
}

void Selectable::SetSprites(const SpriteState& sprites) {
    _highlightedSprite = sprites.HighlightedSprite;
    _pressedSprite = sprites.PressedSprite;
    _selectedSprite = sprites.SelectedSprite;
    _disabledSprite = sprites.DisabledSprite;
    ResolveSprites();
}

// The array is indexed by the numeric value of SelectionState, so its five entries must keep
// matching the enum's values 0 to 4.
void Selectable::ResolveSprites() {
    SpriteLibrary& library = SpriteLibrary::Global();
    _stateSprites[static_cast<int>(SelectionState::Normal)] = nullptr;
    _stateSprites[static_cast<int>(SelectionState::Highlighted)] = library.Resolve(_highlightedSprite);
    _stateSprites[static_cast<int>(SelectionState::Pressed)] = library.Resolve(_pressedSprite);
    _stateSprites[static_cast<int>(SelectionState::Selected)] = library.Resolve(_selectedSprite);
    _stateSprites[static_cast<int>(SelectionState::Disabled)] = library.Resolve(_disabledSprite);
}

void Selectable::SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

// Null when there is no target or it is another kind of graphic; a sprite swap then changes
// nothing.
Image* Selectable::GetImage() const { return dynamic_cast<Image*>(_targetGraphic.Get()); }

// The order sets the priority: a held control whose group forbids interaction is Disabled, not
// Pressed. Pressed comes before the hover test, so dragging the pointer off a held control keeps
// it Pressed until release.
SelectionState Selectable::ComputeState(bool groupsAllow) const {
    if (!_interactable || !groupsAllow) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// While inactive, _state is left as it was; OnEnable computes it afresh from the flags.
void Selectable::Evaluate(bool instant) {
    if (!IsActiveAndEnabled()) return;
    const SelectionState state = ComputeState(CanvasGroup::GroupsAllowInteraction(GetGameObject()));
    if (state == _state && !instant) return;
    _state = state;
    DoStateTransition(state, instant);
}

void Selectable::RefreshState(bool groupsAllowInteraction) {
    if (!IsActiveAndEnabled()) return;
    const SelectionState state = ComputeState(groupsAllowInteraction);
    // This runs every frame, so an unchanged state must stop here; otherwise the fade would be
    // restarted each time.
    if (state == _state) return;
    _state = state;
    DoStateTransition(state, false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!IsActiveAndEnabled()) return;
    switch (_transition) {
        case Transition::ColorTint: {
            Graphic* graphic = _targetGraphic.Get();
            if (!graphic) return;
            // Starting from the normal colour leaves nothing to do in the Normal case.
            render::Color tint = _normalColor;
            switch (state) {
                case SelectionState::Highlighted:
                    tint = _highlightedColor;
                    break;
                case SelectionState::Pressed:
                    tint = _pressedColor;
                    break;
                case SelectionState::Selected:
                    tint = _selectedColor;
                    break;
                case SelectionState::Disabled:
                    tint = _disabledColor;
                    break;
                case SelectionState::Normal:
                    break;
            }
            graphic->CrossFadeColor(tint * _colorMultiplier, instant ? 0.0f : _fadeDuration, true, true);
            break;
        }
        case Transition::SpriteSwap:
            // Normal has a null entry, so returning to it removes the override and the image's own
            // sprite shows again.
            if (Image* image = GetImage()) image->SetOverrideSprite(_stateSprites[static_cast<int>(state)]);
            break;
        case Transition::None:
            break;
    }
}

// The flag is recorded even while interaction is forbidden. If it becomes allowed with the pointer
// still held, the next evaluation shows Pressed.
void Selectable::OnPointerDown(PointerEventData&) {
    _pointerDown = true;
    Evaluate(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    _pointerDown = false;
    Evaluate(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    Evaluate(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    Evaluate(false);
}

}  // namespace engine::ui
