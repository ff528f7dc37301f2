/*
 * Switches the HUD object and the touch images from one button and keeps no flag of its own.
 */
#include "game/debug/cheats/GamePlayCheatContainer.h"

#include <utility>

#include "engine/scene/GameObject.h"

namespace qf {

GamePlayCheatContainer::GamePlayCheatContainer(std::shared_ptr<GameplayHudView> gameplayHudView,
                                               std::shared_ptr<TouchControlView> touchControlView)
    : _gameplayHudView(std::move(gameplayHudView)), _touchControlView(std::move(touchControlView)) {}

void GamePlayCheatContainer::HideUI() {
    // The HUD alone decides: if it is active, both get false, even if the touch images were
    // already hidden, so one press brings them into step.
    const bool shown = !_gameplayHudView->GetGameObject().ActiveSelf();
    _gameplayHudView->GetGameObject().SetActive(shown);
    _touchControlView->SetTouchVisibility(shown);
}

void GamePlayCheatContainer::DescribeMembers(CheatMembers& members) {
    members.Method(
        "HideUI", [this] { HideUI(); }, 0);
}

}  // namespace qf
