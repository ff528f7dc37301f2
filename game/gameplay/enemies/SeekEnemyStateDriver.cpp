#include "game/gameplay/enemies/SeekEnemyStateDriver.h"

#include <utility>

#include "engine/task/Awaiters.h"
#include "game/gameplay/enemies/EnemyTurn.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/lineofsight/ViewCone.h"
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"
#include "game/gameplay/player/PlayerView.h"

namespace qf {

// Leaving the state cancels the token, which ends the search at its current wait before it
// reaches anything of the driver again; the machine waits for the search as its Enter.
engine::task::Task<> SeekEnemyStateDriver::Enter() {
    View().SetQuestionMarkVisible(true);
    SetConeMaterial(Config().LineOfSightMaterialYellow());
    PlayerControllerNavigationAgent& agent = Agent();
    agent.SetSpeed(Config().WalkingSpeed());
    View().SetAimingTarget(nullptr);
    const engine::scene::Transform& player = PlayerView().Transform();
    const glm::vec3 playerPosition = player.Position();
    const float playerYaw = ViewCone::YawOf(player.Rotation());
    const engine::task::CancellationToken token = StateToken();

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

engine::task::Task<> SeekEnemyStateDriver::Exit() {
    View().SetQuestionMarkVisible(false);
    return engine::task::CompletedTask();
}

void SeekEnemyStateDriver::LateUpdate() {
    // Also a dead player's body: the attack then turns straight back to patrolling.
    if (CanSeePlayer()) ChangeState(EnemyState::Attack);
}

}  // namespace qf
