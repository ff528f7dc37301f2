#pragma once

#include "engine/di/Installer.h"

namespace qf {

// The enemy services of a level, each a single by all its interfaces, in this order: the model
// factory, the state-machine builder all enemies share, the view pool, the initializer that gives
// every enemy its model and presenter, and the presenter factory. A context without a time-scale
// owner above it gets one of its own, which returns the game to normal speed when the level ends.
//
// The level's context must also provide IEnemyConfig, IPlayerModel, the player's PlayerView,
// ILevelModel, IFloatingTextSpawner, IGameplayCameraPresenter, IAudioService, ITimeProvider,
// IDispatcher, ILogger and the level's IDisposer.
class EnemyInstaller final : public engine::di::IInstaller {
  public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace qf
