#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/Color.h"
#include "engine/rx/Subject.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/audio/SfxClipType.h"
#include "game/ui/buttons/IButton.h"

namespace qf {

// Every tappable control of the game: clicks become streams, a click plays the button's sound,
// and a sprite-swap button greys itself out while not interactable and nudges its content while
// pressed. Colour-tint buttons keep the toolkit's own look.
//
// Authored fields: those of Selectable, "_contentTransform", "_label", "_iconImage",
// "_soundOnClick" (an SfxClipType; -1 plays nothing), "_offset".
class ReactiveButton : public engine::ui::Button, public IButton {
  public:
    static void DescribeFields(engine::scene::FieldList<ReactiveButton>& fields);

    engine::rx::Observable<engine::rx::Unit> OnButtonClicked() const override {
        return _buttonClickedObservable;
    }
    engine::rx::Observable<engine::rx::Unit> OnButtonClickedNonInteractable() const override {
        return _buttonClickedNonInteractableObservable;
    }
    bool Interactable() const override { return Selectable::Interactable(); }
    void SetInteractable(bool interactable) override { Selectable::SetInteractable(interactable); }
    void SetText(std::string_view text) override;
    void SetIcon(engine::ui::SpritePtr icon) override;
    void SetVisible(bool visible) override;
    void SetIsShining(bool isShining) override;
    engine::ui::RectTransform* LayoutRect() const override;
    engine::rx::Observable<engine::rx::Unit> OnPointerUpObservable() const override {
        return _pointerUpObservable;
    }
    engine::rx::Observable<engine::rx::Unit> OnPointerDownObservable() const override {
        return _pointerDownObservable;
    }

    // Replaces the tint of the interactable state and shows the current state again at once.
    void SetColor(const engine::render::Color& color);
    void SetTextColor(const engine::render::Color& color);
    // True moves the content to the pressed offset, false back to the middle.
    void SetOffsetContent(bool offset);

    SfxClipType SoundOnClick() const noexcept { return _soundOnClick; }
    void SetSoundOnClick(SfxClipType sound) noexcept { _soundOnClick = sound; }
    glm::vec2 Offset() const noexcept { return _offset; }
    engine::ui::Text* Label() const { return _label.Get(); }
    engine::ui::Image* IconImage() const { return _iconImage.Get(); }
    engine::ui::RectTransform* ContentTransform() const { return _contentTransform.Get(); }
    void SetParts(engine::ui::RectTransform* content, engine::ui::Text* label, engine::ui::Image* icon);

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;

  protected:
    void DoStateTransition(engine::ui::SelectionState state, bool instant) override;

  private:
    using UnitSubject = engine::rx::Subject<engine::rx::Unit>;

    engine::scene::Handle<engine::ui::RectTransform> _contentTransform;
    engine::scene::Handle<engine::ui::Text> _label;
    engine::scene::Handle<engine::ui::Image> _iconImage;
    SfxClipType _soundOnClick = SfxClipType::ButtonDefault;
    glm::vec2 _offset{20, -20};
    std::shared_ptr<UnitSubject> _pointerUpObservable = std::make_shared<UnitSubject>();
    std::shared_ptr<UnitSubject> _pointerDownObservable = std::make_shared<UnitSubject>();
    std::shared_ptr<UnitSubject> _buttonClickedObservable = std::make_shared<UnitSubject>();
    std::shared_ptr<UnitSubject> _buttonClickedNonInteractableObservable = std::make_shared<UnitSubject>();
    std::optional<engine::render::Color> _originalColor;
};

}  // namespace qf
