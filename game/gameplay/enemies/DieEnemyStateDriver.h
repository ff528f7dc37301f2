#pragma once

#include <memory>
#include <optional>

#include "engine/di/Injection.h"
#include "engine/task/Task.h"
#include "game/foundation/time/ITimeScaleService.h"
#include "game/gameplay/enemies/EnemyStateDriver.h"
#include "game/gameplay/level/ILevelModel.h"
#include "game/services/audio/IAudioService.h"

namespace qf {

class Random;

// The final state: the death, the kill reported to the level and marked in time. An ordinary
// kill freezes the game for one frame; the kill that completes the level runs the game at a tenth
// of its speed for two seconds of unscaled time and then ramps it back to normal. Both go through
// the time-scale owner and end with the level, so a scene switch never inherits them.
class DieEnemyStateDriver final : public EnemyStateDriver {
  public:
    using Inject =
        engine::di::Deps<std::shared_ptr<EnemyStateMachine>,
                         engine::di::Value<engine::scene::Handle<EnemyView>>, IEnemyModel, qf::PlayerView,
                         IEnemyConfig, ILevelModel, ITimeScaleService, IAudioService>;

    static constexpr float kSlowMotionScale = 0.1f;
    static constexpr float kSlowMotionSeconds = 2.0f;
    static constexpr float kSlowMotionRampSeconds = 0.5f;
    static constexpr float kLastKillPitch = 0.5f;
    static constexpr int kDeathClipCount = 3;

    DieEnemyStateDriver(const std::shared_ptr<EnemyStateMachine>& stateMachine,
                        engine::scene::Handle<EnemyView> view, std::shared_ptr<IEnemyModel> model,
                        std::shared_ptr<qf::PlayerView> playerView, std::shared_ptr<IEnemyConfig> config,
                        std::shared_ptr<ILevelModel> levelModel,
                        std::shared_ptr<ITimeScaleService> timeScaleService,
                        std::shared_ptr<IAudioService> audioService);

    // The death happens inside the call; the time effect goes on in later frames.
    engine::task::Task<> Enter() override;

  private:
    void PlayDeathSound(float pitch);
    engine::task::Task<> HitStop();
    engine::task::Task<> SlowMotion();

    std::shared_ptr<ILevelModel> _levelModel;
    std::shared_ptr<ITimeScaleService> _timeScaleService;
    std::shared_ptr<IAudioService> _audioService;
    std::optional<engine::task::Task<>> _timeEffect;
};

}  // namespace qf
