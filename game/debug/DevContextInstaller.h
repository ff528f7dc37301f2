#pragma once

#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "game/startup/context/MonoInstaller.h"

namespace qf {

class CameraView;
class LevelView;
class PlayerView;
class TouchControlView;
class UiBorderGlowView;

// The context of the development scene, which plays the level on its own: no root scene, no
// savegame context, no meta-game. It binds a reduced set of base services itself, then the
// gameplay scene's installers. What those services are built with (configuration, templates,
// device services) comes from the scene's other installers.
//
// Authored fields: "_cameraView", "_playerView", "_levelView", "_touchControlView",
// "_borderGlowView".
class DevContextInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<DevContextInstaller>& fields);

    void InstallBindings(engine::di::Container& container) override;

  private:
    void BindViews(engine::di::Container& container);
    void BindInstallers(engine::di::Container& container);

    engine::scene::Handle<CameraView> _cameraView;
    engine::scene::Handle<PlayerView> _playerView;
    engine::scene::Handle<LevelView> _levelView;
    engine::scene::Handle<TouchControlView> _touchControlView;
    engine::scene::Handle<UiBorderGlowView> _borderGlowView;
};

// What the development scene's services are built with and no installer of it binds otherwise:
// the process-wide device services, the one time-scale writer, the input blockers and a savegame
// service over the data folder that only reads (nothing schedules its saves).
class DevSceneServicesInstaller final : public MonoInstaller {
  public:
    static void DescribeFields(engine::scene::FieldList<DevSceneServicesInstaller>&) {}

    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
