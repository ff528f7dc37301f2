/*
 * Places a savegame list row by its position among its siblings.
 */
#include "game/debug/savegames/DebugSavegameViews.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qf {

void DebugSavegameItemView::Start() {
    auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const auto row = static_cast<float>(GetGameObject().GetTransform().GetSiblingIndex());
    // With a row height of 80, sibling 2 sits at y -160; x is kept.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, -row * _rowHeight});
}

}  // namespace qf
