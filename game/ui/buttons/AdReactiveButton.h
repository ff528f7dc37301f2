#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/ui/buttons/IAdButton.h"
#include "game/ui/buttons/ReactiveButton.h"
#include "game/ui/buttons/RewardedVideoStateMapping.h"

namespace qf {

// A ReactiveButton for a rewarded-ad offer, with one object per ad state (a spinner while
// loading, a "no internet" badge, ...). The streams and the button look are the wrapped
// button's; Visible and LayoutRect act on this object, which holds the button and the state
// objects.
//
// Authored fields: "_rewardedVideoStateMappings" (list of mappings), "_button".
class AdReactiveButton : public engine::scene::Component, public IAdButton {
  public:
    static void DescribeFields(engine::scene::FieldList<AdReactiveButton>& fields) {
        fields.Add("_rewardedVideoStateMappings", &AdReactiveButton::_rewardedVideoStateMappings)
            .Add("_button", &AdReactiveButton::_button);
    }

    engine::rx::Observable<engine::rx::Unit> OnButtonClicked() const override {
        return Wrapped().OnButtonClicked();
    }
    engine::rx::Observable<engine::rx::Unit> OnButtonClickedNonInteractable() const override {
        return Wrapped().OnButtonClickedNonInteractable();
    }
    bool Interactable() const override { return Wrapped().Interactable(); }
    void SetInteractable(bool interactable) override { Wrapped().SetInteractable(interactable); }
    void SetText(std::string_view text) override { Wrapped().SetText(text); }
    void SetIcon(engine::ui::SpritePtr icon) override { Wrapped().SetIcon(std::move(icon)); }
    void SetVisible(bool visible) override;
    void SetIsShining(bool isShining) override { Wrapped().SetIsShining(isShining); }
    engine::ui::RectTransform* LayoutRect() const override;
    engine::rx::Observable<engine::rx::Unit> OnPointerUpObservable() const override {
        return Wrapped().OnPointerUpObservable();
    }
    engine::rx::Observable<engine::rx::Unit> OnPointerDownObservable() const override {
        return Wrapped().OnPointerDownObservable();
    }

    // Shows exactly the state objects mapped to the state; several may share one, and a state
    // without a mapping shows none.
    void SetAdState(VideoAdState state) override;

    ReactiveButton* Button() const { return _button.Get(); }
    void SetButton(ReactiveButton* button) { _button = button; }
    void AddMapping(RewardedVideoStateMapping& mapping) { _rewardedVideoStateMappings.emplace_back(mapping); }

  private:
    // Throws std::logic_error when the wrapped button is missing or gone: an authoring error.
    ReactiveButton& Wrapped() const { return *_button; }

    std::vector<engine::scene::Handle<RewardedVideoStateMapping>> _rewardedVideoStateMappings;
    engine::scene::Handle<ReactiveButton> _button;
};

}  // namespace qf
