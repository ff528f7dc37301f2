#pragma once

#include <string_view>

#include "engine/rx/Observable.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::ui {
class RectTransform;
}

namespace qf {

// The one button type presenters see. Streams exist from the button's creation and never
// complete: subscribers end their subscriptions through their own scopes.
class IButton {
  public:
    virtual ~IButton() = default;

    // One unit per click while interactable.
    virtual engine::rx::Observable<engine::rx::Unit> OnButtonClicked() const = 0;
    // One unit per click while not interactable, for "why can't I" feedback.
    virtual engine::rx::Observable<engine::rx::Unit> OnButtonClickedNonInteractable() const = 0;
    virtual bool Interactable() const = 0;
    virtual void SetInteractable(bool interactable) = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual void SetIcon(engine::ui::SpritePtr icon) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetIsShining(bool isShining) = 0;
    virtual engine::ui::RectTransform* LayoutRect() const = 0;
    // One unit per release / press on the control, interactable or not.
    virtual engine::rx::Observable<engine::rx::Unit> OnPointerUpObservable() const = 0;
    virtual engine::rx::Observable<engine::rx::Unit> OnPointerDownObservable() const = 0;
};

}  // namespace qf
