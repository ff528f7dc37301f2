#include "game/gameplay/enemies/PatrolEnemyStateDriver.h"

#include <stdexcept>
#include <vector>

#include "engine/task/Awaiters.h"
#include "game/gameplay/enemies/EnemyPatrolPath.h"
#include "game/gameplay/enemies/EnemyTurn.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"
#include "game/gameplay/player/PlayerView.h"

namespace qf {

namespace {

// The steps do not look at how a walk or a turn ended: a path that cannot be found or a wall in
// the way ends that step, and the route goes on.
engine::task::Task<> Walk(PlayerControllerNavigationAgent& agent, glm::vec3 target,
                          engine::task::CancellationToken token) {
    auto walking = agent.GoTo(target, std::move(token));
    co_await walking;
}

engine::task::Task<> Turn(PlayerControllerNavigationAgent& agent, float yaw,
                          engine::task::CancellationToken token) {
    auto turning = TurnToYaw(agent, yaw, std::move(token));
    co_await turning;
}

engine::task::Task<> Pause(float seconds, engine::task::CancellationToken token) {
    auto waiting = engine::task::Delay(seconds, engine::time::TimeType::Scaled, std::move(token));
    co_await waiting;
}

}  // namespace

engine::task::Task<> PatrolEnemyStateDriver::Enter() {
    _nextTaskIndex = 0;
    Agent().SetSpeed(Config().WalkingSpeed());
    SetConeMaterial(Config().LineOfSightMaterialBlue());
    View().SetAimingTarget(nullptr);
    return engine::task::CompletedTask();
}

void PatrolEnemyStateDriver::LateUpdate() {
    if (PlayerView().IsAlive() && CanSeePlayer()) {
        ChangeState(EnemyState::Attack);
        return;
    }
    ContinuePatrolling();
}

void PatrolEnemyStateDriver::ContinuePatrolling() {
    if (_currentTask && !_currentTask->IsCompleted()) return;
    EnemyPatrolPath* path = View().PatrolPath();
    static const std::vector<EnemyPatrolAction> noRoute;
    const std::vector<EnemyPatrolAction>& actions = path ? path->Actions() : noRoute;
    const int count = static_cast<int>(actions.size());
    if (_nextTaskIndex >= count) {
        // Without authored steps the enemy keeps its post.
        if (count < 3) return;
        _nextTaskIndex = 0;
    }
    Agent().Cancel();
    // The step may end inside the call; the next one then starts in the next late frame.
    const EnemyPatrolAction action = actions[static_cast<std::size_t>(_nextTaskIndex)];
    _currentTask.reset();
    _currentTask.emplace(StartNextTask(action));
    _nextTaskIndex += 1;
}

engine::task::Task<> PatrolEnemyStateDriver::StartNextTask(const EnemyPatrolAction& action) {
    switch (action.Type()) {
        case EnemyPatrolActionType::MoveTo:
            return Walk(Agent(), action.Position(), StateToken());
        case EnemyPatrolActionType::RotateTo:
            return Turn(Agent(), action.FloatValue(), StateToken());
        case EnemyPatrolActionType::Wait:
            return Pause(action.FloatValue(), StateToken());
    }
    throw std::out_of_range("action.Type");
}

}  // namespace qf
