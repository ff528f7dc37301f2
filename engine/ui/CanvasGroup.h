#pragma once

#include "engine/scene/FieldList.h"
#include "engine/ui/UiBehaviour.h"

namespace engine::ui {

// Fades, disables and lets touches through a whole subtree at once. Groups multiply down the
// hierarchy unless a group ignores its parents.
//
// Authored fields: "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
class CanvasGroup final : public UiBehaviour {
  public:
    CanvasGroup() : UiBehaviour(UiKind::CanvasGroup) {}
    static void DescribeFields(scene::FieldList<CanvasGroup>& fields);

    float Alpha() const noexcept { return _alpha; }
    void SetAlpha(float alpha) noexcept;
    bool Interactable() const noexcept { return _interactable; }
    void SetInteractable(bool interactable) noexcept { _interactable = interactable; }
    // False: touches pass through to whatever is below the subtree.
    bool BlocksRaycasts() const noexcept { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) noexcept { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const noexcept { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) noexcept { _ignoreParentGroups = ignore; }

    // Whether the enabled groups on and above `object` let its controls be used.
    static bool GroupsAllowInteraction(const scene::GameObject& object);

  private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine::ui
