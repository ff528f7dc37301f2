/*
 * Sends pointer clicks and direct Press calls through one check, so subscribers hear both alike.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::DescribeFields(scene::FieldList<Button>& fields) { DescribeSelectableFields(fields); }

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _onClick->OnNext(rx::Unit{});
}

}  // namespace engine::ui
