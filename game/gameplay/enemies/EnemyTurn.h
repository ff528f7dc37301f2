#pragma once

#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/gameplay/navigation/NavigationResult.h"

namespace qf {

class PlayerControllerNavigationAgent;

// Signed difference from one yaw to another in degrees, in (-180, 180].
float DeltaYaw(float from, float to);

// Turns the body to a world yaw through the navigation agent and makes sure the turn ends on that
// heading: a turn the agent reports done on another heading (a quaternion that matches the target
// in one component only, as the mirror image of it does) is finished here, on scaled time at the
// agent's turning speed. A failed or cancelled turn ends as the agent reported it.
engine::task::Task<NavigationResult> TurnToYaw(PlayerControllerNavigationAgent& agent, float yaw,
                                               engine::task::CancellationToken token);

}  // namespace qf
