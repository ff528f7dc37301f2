#pragma once

#include <string>

#include "engine/render/Color.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

class Image;

enum class Transition : int { None = 0, ColorTint = 1, SpriteSwap = 2 };

enum class SelectionState : int { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

// The tints of a colour-tint transition, times the multiplier, faded over fadeDuration seconds
// of unscaled time.
struct ColorBlock {
    render::Color NormalColor{1, 1, 1, 1};
    render::Color HighlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    render::Color PressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    render::Color SelectedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    render::Color DisabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    float ColorMultiplier = 1;
    float FadeDuration = 0.1f;
};

// The sprites of a sprite-swap transition, as "Sheet/name"; empty shows the image's own sprite.
struct SpriteState {
    std::string HighlightedSprite;
    std::string PressedSprite;
    std::string SelectedSprite;
    std::string DisabledSprite;
};

// Base of the controls: the interactable flag, the visual state (normal, highlighted while the
// pointer is over it, pressed while held, disabled when it or a canvas group above it is not
// interactable) and its transition on the target graphic. Pointer events arrive whether or not
// the control is interactable; the controls decide. There is no keyboard navigation, so the
// selected state is never entered.
//
// Authored fields: "interactable", "transition", "targetGraphic", "normalColor",
// "highlightedColor", "pressedColor", "selectedColor", "disabledColor", "colorMultiplier",
// "fadeDuration", "highlightedSprite", "pressedSprite", "selectedSprite", "disabledSprite".
class Selectable : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    Selectable() : UiBehaviour(UiKind::Selectable) {}
    static void DescribeFields(scene::FieldList<Selectable>& fields);

    bool Interactable() const noexcept { return _interactable; }
    // A change runs the state transition at once.
    void SetInteractable(bool interactable);
    // The flag and every canvas group above allow it, and the control is active and enabled.
    bool IsInteractable() const;

    Transition GetTransition() const noexcept { return _transition; }
    void SetTransition(Transition transition) noexcept { _transition = transition; }
    ColorBlock Colors() const;
    void SetColors(const ColorBlock& colors);
    SpriteState Sprites() const;
    void SetSprites(const SpriteState& sprites);
    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The target graphic when it is an image.
    Image* GetImage() const;

    SelectionState CurrentSelectionState() const noexcept { return _state; }
    bool IsPointerInside() const noexcept { return _pointerInside; }
    bool IsPointerDown() const noexcept { return _pointerDown; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    // The UI pass calls it every frame, so canvas-group changes show.
    void RefreshState(bool groupsAllowInteraction);

  protected:
    // Shows a state on the target graphic: the tint (colour tint) or the sprite (sprite swap).
    // Runs on every change of state, and once when the control is enabled (instant).
    virtual void DoStateTransition(SelectionState state, bool instant);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class T>
    static void DescribeSelectableFields(scene::FieldList<T>& fields) {
        fields.Add("interactable", &Selectable::_interactable)
            .Add("transition", &Selectable::_transition)
            .Add("targetGraphic", &Selectable::_targetGraphic)
            .Color("normalColor", &Selectable::_normalColor)
            .Color("highlightedColor", &Selectable::_highlightedColor)
            .Color("pressedColor", &Selectable::_pressedColor)
            .Color("selectedColor", &Selectable::_selectedColor)
            .Color("disabledColor", &Selectable::_disabledColor)
            .Add("colorMultiplier", &Selectable::_colorMultiplier)
            .Add("fadeDuration", &Selectable::_fadeDuration)
            .Add("highlightedSprite", &Selectable::_highlightedSprite)
            .Add("pressedSprite", &Selectable::_pressedSprite)
            .Add("selectedSprite", &Selectable::_selectedSprite)
            .Add("disabledSprite", &Selectable::_disabledSprite);
    }

  private:
    SelectionState ComputeState(bool groupsAllow) const;
    void Evaluate(bool instant);
    void ResolveSprites();

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    scene::Handle<Graphic> _targetGraphic;
    render::Color _normalColor = ColorBlock{}.NormalColor;
    render::Color _highlightedColor = ColorBlock{}.HighlightedColor;
    render::Color _pressedColor = ColorBlock{}.PressedColor;
    render::Color _selectedColor = ColorBlock{}.SelectedColor;
    render::Color _disabledColor = ColorBlock{}.DisabledColor;
    float _colorMultiplier = 1;
    float _fadeDuration = 0.1f;
    std::string _highlightedSprite;
    std::string _pressedSprite;
    std::string _selectedSprite;
    std::string _disabledSprite;

    SpritePtr _stateSprites[5];
    SelectionState _state = SelectionState::Normal;
    bool _pointerInside = false;
    bool _pointerDown = false;
};

}  // namespace engine::ui
