/*
 * Switches the objects that stand for ad states and handles this object's own visibility and
 * layout rectangle.
 */
#include "game/ui/buttons/AdReactiveButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qf {

void AdReactiveButton::SetVisible(bool visible) { GetGameObject().SetActive(visible); }

engine::ui::RectTransform* AdReactiveButton::LayoutRect() const {
    return GetComponent<engine::ui::RectTransform>();
}

// Each mapping is applied in list order, so an object named by two mappings ends as the later one
// sets it.
void AdReactiveButton::SetAdState(VideoAdState state) {
    for (const auto& handle : _rewardedVideoStateMappings) {
        if (const RewardedVideoStateMapping* mapping = handle.Get())
            mapping->StateObject().SetActive(mapping->VideoAdState() == state);
    }
}

}  // namespace qf
