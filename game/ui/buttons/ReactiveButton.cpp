/*
 * Turns pointer events into streams and keeps the look of a sprite-swap button in step with its
 * state. Pointer handlers run the toolkit's handling first and then emit to subscribers. Colour
 * changes meet in DoStateTransition, which SetColor also calls, and which uses _originalColor as
 * the tint to return to after greying.
 */
#include "game/ui/buttons/ReactiveButton.h"

#include "engine/scene/GameObject.h"
#include "game/foundation/components/ShineAnimation.h"
#include "game/services/audio/AudioService.h"
#include "game/ui/formatting/Colors.h"

namespace qf {

void ReactiveButton::DescribeFields(engine::scene::FieldList<ReactiveButton>& fields) {
    DescribeSelectableFields(fields);
    fields.Add("_contentTransform", &ReactiveButton::_contentTransform)
        .Add("_label", &ReactiveButton::_label)
        .Add("_iconImage", &ReactiveButton::_iconImage)
        .Add("_soundOnClick", &ReactiveButton::_soundOnClick)
        .Add("_offset", &ReactiveButton::_offset);
}

void ReactiveButton::SetParts(engine::ui::RectTransform* content, engine::ui::Text* label,
                              engine::ui::Image* icon) {
    _contentTransform = content;
    _label = label;
    _iconImage = icon;
}

void ReactiveButton::SetText(std::string_view text) {
    if (engine::ui::Text* label = _label.Get()) label->SetText(text);
}

void ReactiveButton::SetIcon(engine::ui::SpritePtr icon) {
    if (engine::ui::Image* image = _iconImage.Get()) image->SetSprite(std::move(icon));
}

void ReactiveButton::SetVisible(bool visible) { GetGameObject().SetActive(visible); }

// The effect is a swap of the target graphic's whole material, so turning it off installs the
// default sprite material rather than whatever was there before.
void ReactiveButton::SetIsShining(bool isShining) {
    if (engine::ui::Graphic* graphic = TargetGraphic())
        graphic->SetMaterial(isShining ? ShineAnimation::DefaultShine() : ShineAnimation::DefaultSprite());
}

engine::ui::RectTransform* ReactiveButton::LayoutRect() const {
    return GetComponent<engine::ui::RectTransform>();
}

// The colour is stored even when DoStateTransition returns early, for example on an inactive
// button, and is then used by the next transition that gets through.
void ReactiveButton::SetColor(const engine::render::Color& color) {
    _originalColor = color;
    DoStateTransition(CurrentSelectionState(), true);
}

void ReactiveButton::SetTextColor(const engine::render::Color& color) {
    if (engine::ui::Text* label = _label.Get()) label->SetColor(color);
}

// The position is set, not added to, so repeated presses cannot make the content drift: with the
// default offset it moves to (20, -20) and back to (0, 0).
void ReactiveButton::SetOffsetContent(bool offset) {
    if (engine::ui::RectTransform* content = _contentTransform.Get())
        content->SetAnchoredPosition(offset ? _offset : glm::vec2(0, 0));
}

void ReactiveButton::OnPointerClick(engine::ui::PointerEventData& eventData) {
    Button::OnPointerClick(eventData);
    // Read after the base handler, so a change of interactability made there decides which stream
    // gets this click. A refused click returns before the sound.
    if (!IsInteractable()) {
        _buttonClickedNonInteractableObservable->OnNext({});
        return;
    }
    _buttonClickedObservable->OnNext({});
    if (AudioService* audio = AudioService::Instance()) audio->PlaySfx(_soundOnClick, 0, 1.0f);
}

void ReactiveButton::OnPointerDown(engine::ui::PointerEventData& eventData) {
    Button::OnPointerDown(eventData);
    _pointerDownObservable->OnNext({});
}

void ReactiveButton::OnPointerUp(engine::ui::PointerEventData& eventData) {
    Button::OnPointerUp(eventData);
    _pointerUpObservable->OnNext({});
}

void ReactiveButton::DoStateTransition(engine::ui::SelectionState state, bool instant) {
    Button::DoStateTransition(state, instant);
    engine::ui::Graphic* graphic = TargetGraphic();
    if (!graphic || GetTransition() != engine::ui::Transition::SpriteSwap || !IsActiveAndEnabled()) return;
    // Captured once, before the first write below, while the graphic still has its own colour.
    // Captured later, it could pick up the disabled grey and the button would never regain its
    // tint.
    if (!_originalColor) _originalColor = graphic->GetColor();
    graphic->SetColor(IsInteractable() ? *_originalColor : Colors::DisableButton);
    SetOffsetContent(state == engine::ui::SelectionState::Pressed);
}

}  // namespace qf
