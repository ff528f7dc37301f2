#pragma once

#include "engine/di/Container.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

class GameplayHudView;
class PlayerView;
class TouchControlView;
class UiBorderGlowView;

// The gameplay scene's context: the level's views from the scene, the joystick, enemy and player
// installers, then the level model, camera, elevator and the screen's feedback. A level without
// enemies or without an elevator fails here, while the scene loads.
//
// Authored fields: "_gameplayHudView", "_playerView", "_touchControlView", "_uiBorderGlowView", "_levelFile"
// (named in the content errors).
class GameplayContextInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<GameplayContextInstaller>& fields);

    void InstallBindings(engine::di::Container& container) override;

  private:
    engine::scene::Handle<GameplayHudView> _gameplayHudView;
    engine::scene::Handle<PlayerView> _playerView;
    engine::scene::Handle<TouchControlView> _touchControlView;
    engine::scene::Handle<UiBorderGlowView> _uiBorderGlowView;
    std::string _levelFile = "scenes/Gameplay.json";
};

}  // namespace qf
