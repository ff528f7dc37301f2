#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/di/Injection.h"
#include "engine/task/CancellationToken.h"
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

    // Completes at once; the search runs on its own, so a sighting or a hit changes state at once
    // instead of waiting for the search to end.
    engine::task::Task<> Enter() override;
    engine::task::Task<> Exit() override;
    void LateUpdate() override;

  private:
    engine::task::Task<> Search(glm::vec3 playerPosition, float playerYaw,
                                engine::task::CancellationToken token);

    std::optional<engine::task::Task<>> _search;
};

}  // namespace qf
