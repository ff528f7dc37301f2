/*
 * Turns a body to a world yaw and confirms the heading before reporting success. The navigation
 * agent does the main turn; the loop then measures what is left and closes it frame by frame along
 * the shorter way round.
 */
#include "game/gameplay/enemies/EnemyTurn.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaiters.h"
#include "game/gameplay/lineofsight/ViewCone.h"
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"

namespace qf {

namespace {

// Far below a frame's turn at any authored speed, far above float noise of a yaw.
constexpr float kHeadingTolerance = 0.01f;

glm::quat YawRotation(float yaw) { return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)); }

}  // namespace

// The remainder lies between -360 and 360, so one correction is enough. From 350 to 10 it is -340,
// which becomes 20; from 10 to 350 it is 340, which becomes -20. A half turn comes out as 180,
// never -180.
float DeltaYaw(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta <= -180.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

engine::task::Task<NavigationResult> TurnToYaw(PlayerControllerNavigationAgent& agent, float yaw,
                                               engine::task::CancellationToken token) {
    // Handles are kept because the scene objects may be destroyed while this coroutine is
    // suspended.
    engine::scene::Handle<engine::scene::Transform> body(agent.GetTransform());
    engine::scene::Handle<PlayerControllerNavigationAgent> turner(agent);
    auto turning = agent.RotateTo(yaw, token);
    const NavigationResult result = co_await turning;
    if (result != NavigationResult::Success) co_return result;
    for (;;) {
        engine::scene::Transform* transform = body.Get();
        PlayerControllerNavigationAgent* self = turner.Get();
        if (!transform || !self) co_return NavigationResult::Cancelled;
        const float error = DeltaYaw(ViewCone::YawOf(transform->Rotation()), yaw);
        if (std::abs(error) <= kHeadingTolerance) co_return NavigationResult::Success;
        auto frame = engine::task::NextFrame(engine::task::Timing::Update, token);
        co_await frame;
        // Both are fetched again because the pointers taken before the wait may no longer be valid
        // after it.
        transform = body.Get();
        self = turner.Get();
        if (!transform || !self) co_return NavigationResult::Cancelled;
        const float remaining = DeltaYaw(ViewCone::YawOf(transform->Rotation()), yaw);
        const float step = self->RotationSpeed() * engine::loop::FrameLoop::Current().DeltaTime();
        // At 90 degrees a second and a frame of 0.1 seconds the step is 9 degrees. With 5 left the
        // body is set exactly on the target, which prevents swinging past it; with 40 left it
        // turns by 9.
        if (std::abs(remaining) <= step) {
            transform->SetRotation(YawRotation(yaw));
            co_return NavigationResult::Success;
        }
        // The step takes the sign of the remaining angle, so the body turns the shorter way. When
        // the frame time is zero, the heading stays and the loop waits on.
        const float turned = ViewCone::YawOf(transform->Rotation()) + std::copysign(step, remaining);
        transform->SetRotation(YawRotation(turned));
    }
}

}  // namespace qf
