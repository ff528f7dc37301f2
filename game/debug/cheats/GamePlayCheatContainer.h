#pragma once

#include <memory>
#include <string>

#include "engine/di/Injection.h"
#include "game/debug/cheats/CheatContainer.h"
#include "game/gameplay/touchcontrol/TouchControlView.h"
#include "game/startup/hud/GameplayHudView.h"

namespace qf {

// "GamePlay": the level without its HUD and joystick images, for clean captures.
class GamePlayCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "GamePlay";
    using Inject = engine::di::Deps<GameplayHudView, TouchControlView>;

    GamePlayCheatContainer(std::shared_ptr<GameplayHudView> gameplayHudView,
                           std::shared_ptr<TouchControlView> touchControlView);

    std::string CategoryName() const override { return KCategoryName; }

    // Hides both when the HUD shows, shows both when it is hidden; the joystick keeps working.
    void HideUI();

  protected:
    void DescribeMembers(CheatMembers& members) override;

  private:
    std::shared_ptr<GameplayHudView> _gameplayHudView;
    std::shared_ptr<TouchControlView> _touchControlView;
};

}  // namespace qf
