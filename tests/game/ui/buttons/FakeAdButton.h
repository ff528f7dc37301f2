/*
 * Turns a call to Tap into an event on one of two subjects and logs the ad states it is given, so
 * a presenter can be driven with no UI objects. The flag last set through SetInteractable picks
 * the subject; text, icon, visibility and shine are ignored.
 */
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/rx/Subject.h"
#include "game/ui/buttons/IAdButton.h"

namespace qf::testing {

// Behaves as the real button does: a tap goes to one of the two click streams by its flag.
class FakeAdButton : public IAdButton {
  public:
    using UnitSubject = engine::rx::Subject<engine::rx::Unit>;

    engine::rx::Observable<engine::rx::Unit> OnButtonClicked() const override { return _clicked; }
    engine::rx::Observable<engine::rx::Unit> OnButtonClickedNonInteractable() const override {
        return _clickedNonInteractable;
    }
    bool Interactable() const override { return _interactable; }
    void SetInteractable(bool interactable) override { _interactable = interactable; }
    void SetText(std::string_view) override {}
    void SetIcon(engine::ui::SpritePtr) override {}
    void SetVisible(bool) override {}
    void SetIsShining(bool) override {}
    engine::ui::RectTransform* LayoutRect() const override { return nullptr; }
    engine::rx::Observable<engine::rx::Unit> OnPointerUpObservable() const override { return _clicked; }
    engine::rx::Observable<engine::rx::Unit> OnPointerDownObservable() const override { return _clicked; }
    void SetAdState(VideoAdState state) override { States.push_back(state); }

    // Reads the flag at the moment of the tap. While it is false the pointer streams stay silent
    // too, since they share the first subject.
    void Tap() { (_interactable ? _clicked : _clickedNonInteractable)->OnNext({}); }

    // In order of arrival with repeats kept, so back() is the latest.
    std::vector<VideoAdState> States;

  private:
    bool _interactable = true;
    std::shared_ptr<UnitSubject> _clicked = std::make_shared<UnitSubject>();
    std::shared_ptr<UnitSubject> _clickedNonInteractable = std::make_shared<UnitSubject>();
};

}  // namespace qf::testing
