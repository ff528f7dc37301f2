/*
 * Climbs from an object towards the root to learn whether its controls may be used, stopping at
 * the first group that settles the answer.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::ui {

void CanvasGroup::DescribeFields(scene::FieldList<CanvasGroup>& fields) {
    fields.Add("alpha", &CanvasGroup::_alpha)
        .Add("interactable", &CanvasGroup::_interactable)
        .Add("blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Add("ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) noexcept { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

bool CanvasGroup::GroupsAllowInteraction(const scene::GameObject& object) {
    for (const scene::Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        const scene::GameObject& current = at->GetGameObject();
        for (std::size_t i = 0; i < current.ComponentCount(); ++i) {
            // Looks at every component, so a disabled group does not hide an enabled one on the
            // same object.
            const auto* group = dynamic_cast<const CanvasGroup*>(&current.GetComponentAt(i));
            if (!group || !group->Enabled()) continue;
            // Tested before the parent rule: a group that is not interactable blocks even when it
            // ignores its parents.
            if (!group->_interactable) return false;
            if (group->_ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine::ui
