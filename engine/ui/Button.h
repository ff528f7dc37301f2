#pragma once

#include <memory>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A control that reports clicks: a press and a release over it, without a drag in between.
// OnClick fires only while the button is active and interactable.
//
// Authored fields: those of Selectable.
class Button : public Selectable, public IPointerClickHandler {
  public:
    Button() = default;
    static void DescribeFields(scene::FieldList<Button>& fields);

    rx::Observable<rx::Unit> OnClick() const { return _onClick; }

    void OnPointerClick(PointerEventData& eventData) override;

    // What a click does: fires OnClick when active and interactable.
    void Press();

  private:
    std::shared_ptr<rx::Subject<rx::Unit>> _onClick = std::make_shared<rx::Subject<rx::Unit>>();
};

}  // namespace engine::ui
