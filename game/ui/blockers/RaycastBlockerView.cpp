/*
 * Shows and hides the overlay by switching its whole object; Visible also depends on the parents,
 * so it can be false after SetVisible(true).
 */
#include "game/ui/blockers/RaycastBlockerView.h"

#include "engine/scene/GameObject.h"

namespace qf {

bool RaycastBlockerView::Visible() const { return GetGameObject().ActiveInHierarchy(); }

void RaycastBlockerView::SetVisible(bool visible) { GetGameObject().SetActive(visible); }

}  // namespace qf
