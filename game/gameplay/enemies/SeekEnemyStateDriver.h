#pragma once

#include <memory>

#include "engine/di/Injection.h"
#include "engine/task/Task.h"
#include "game/gameplay/enemies/EnemyStateDriver.h"

namespace qf {

// The search after the player was lost: a question mark over the enemy, a yellow cone, a walk to
// where the player is at that moment, a look to the player's heading, left and right, then back to
// patrolling. Sight of the player at any moment starts a new attack.
class SeekEnemyStateDriver final : public EnemyStateDriver {
  public:
    using Inject = engine::di::Deps<std::shared_ptr<EnemyStateMachine>,
                                    engine::di::Value<engine::scene::Handle<EnemyView>>, IEnemyModel,
                                    qf::PlayerView, IEnemyConfig>;

    static constexpr float kLookAroundPauseSeconds = 1.0f;

    using EnemyStateDriver::EnemyStateDriver;

    // The whole search; a sighting or a hit ends it at its current wait.
    engine::task::Task<> Enter() override;
    engine::task::Task<> Exit() override;
    void LateUpdate() override;
};

}  // namespace qf
