#pragma once

#include <memory>

#include "engine/di/Injection.h"
#include "engine/task/Task.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/gameplay/enemies/EnemyStateDriver.h"
#include "game/services/audio/IAudioService.h"

namespace qf {

// Stands and shoots while the player is in sight, chases the player's current position while not,
// searches after more than a second of scaled time out of sight and patrols again once the player
// is dead.
class AttackEnemyStateDriver final : public EnemyStateDriver {
  public:
    using Inject = engine::di::Deps<std::shared_ptr<EnemyStateMachine>,
                                    engine::di::Value<engine::scene::Handle<EnemyView>>, IEnemyModel,
                                    qf::PlayerView, IEnemyConfig, IAudioService, ITimeProvider>;

    static constexpr float kLostSightSeconds = 1.0f;

    AttackEnemyStateDriver(const std::shared_ptr<EnemyStateMachine>& stateMachine,
                           engine::scene::Handle<EnemyView> view, std::shared_ptr<IEnemyModel> model,
                           std::shared_ptr<qf::PlayerView> playerView, std::shared_ptr<IEnemyConfig> config,
                           std::shared_ptr<IAudioService> audioService,
                           std::shared_ptr<ITimeProvider> timeProvider);

    engine::task::Task<> Enter() override;
    void LateUpdate() override;

    float DidNotSeePlayerTime() const noexcept { return _didNotSeePlayerTime; }

  private:
    std::shared_ptr<IAudioService> _audioService;
    std::shared_ptr<ITimeProvider> _timeProvider;
    bool _canSeePlayer = false;
    float _didNotSeePlayerTime = 0;
};

}  // namespace qf
