#include "game/gameplay/enemies/SeekEnemyStateDriver.h"

#include <utility>

#include "engine/task/Awaiters.h"
#include "game/gameplay/enemies/EnemyTurn.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/lineofsight/ViewCone.h"
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"
#include "game/gameplay/player/PlayerView.h"

namespace qf {

engine::task::Task<> SeekEnemyStateDriver::Enter() {
    View().SetQuestionMarkVisible(true);
    SetConeMaterial(Config().LineOfSightMaterialYellow());
    Agent().SetSpeed(Config().WalkingSpeed());
    View().SetAimingTarget(nullptr);
    const engine::scene::Transform& player = PlayerView().Transform();
    _search.reset();
    _search.emplace(Search(player.Position(), ViewCone::YawOf(player.Rotation()), StateToken()));
    return engine::task::CompletedTask();
}

engine::task::Task<> SeekEnemyStateDriver::Exit() {
    View().SetQuestionMarkVisible(false);
    return engine::task::CompletedTask();
}

void SeekEnemyStateDriver::LateUpdate() {
    // Also a dead player's body: the attack then turns straight back to patrolling.
    if (CanSeePlayer()) ChangeState(EnemyState::Attack);
}

// Leaving the state cancels the token, which ends the routine at its current wait before it
// reaches anything of the driver again.
engine::task::Task<> SeekEnemyStateDriver::Search(glm::vec3 playerPosition, float playerYaw,
                                                  engine::task::CancellationToken token) {
    PlayerControllerNavigationAgent& agent = Agent();
    // However the walk ends, the enemy looks around where it stopped.
    auto walking = agent.GoTo(playerPosition, token);
    co_await walking;
    auto facing = TurnToYaw(agent, playerYaw, token);
    co_await facing;
    auto left = TurnToYaw(agent, playerYaw - 90, token);
    co_await left;
    auto firstPause = engine::task::Delay(kLookAroundPauseSeconds, engine::time::TimeType::Scaled, token);
    co_await firstPause;
    auto right = TurnToYaw(agent, playerYaw + 90, token);
    co_await right;
    // Asked once more: the body already has that heading, so it ends at the agent's next step.
    auto again = TurnToYaw(agent, playerYaw + 90, token);
    co_await again;
    auto secondPause = engine::task::Delay(kLookAroundPauseSeconds, engine::time::TimeType::Scaled, token);
    co_await secondPause;
    ChangeState(EnemyState::Patrol);
}

}  // namespace qf
