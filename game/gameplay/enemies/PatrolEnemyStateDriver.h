#pragma once

#include <memory>
#include <optional>

#include "engine/di/Injection.h"
#include "engine/task/Task.h"
#include "game/gameplay/enemies/EnemyPatrolAction.h"
#include "game/gameplay/enemies/EnemyStateDriver.h"

namespace qf {

// Walks the enemy's route step by step and attacks the living player on sight. Every visit starts
// the route over, with the walk back to the post and the turn to the post's heading.
class PatrolEnemyStateDriver final : public EnemyStateDriver {
  public:
    using Inject = engine::di::Deps<std::shared_ptr<EnemyStateMachine>,
                                    engine::di::Value<engine::scene::Handle<EnemyView>>, IEnemyModel,
                                    qf::PlayerView, IEnemyConfig>;

    using EnemyStateDriver::EnemyStateDriver;

    engine::task::Task<> Enter() override;
    void LateUpdate() override;

    // Index in the route of the step to start next.
    int NextTaskIndex() const noexcept { return _nextTaskIndex; }

  private:
    void ContinuePatrolling();
    engine::task::Task<> StartNextTask(const EnemyPatrolAction& action);

    int _nextTaskIndex = 0;
    // Kept across visits; a step of an earlier visit was cancelled with that visit's scope.
    std::optional<engine::task::Task<>> _currentTask;
};

}  // namespace qf
