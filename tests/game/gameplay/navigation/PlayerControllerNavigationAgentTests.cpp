/*
 * Runs a navigation agent inside a real frame loop, scene, physics world and navigation mesh, on a
 * virtual clock, and checks how its walks and turns end. A request returns a task; the tests then
 * step frames until that task ends and compare its result with the character's position, its yaw
 * and the request type the agent reports. A request that needs a path waits for the seeker's
 * answer, which comes in a later frame, so tests that look at the path step at least one frame
 * first. The later tests replace, cancel or destroy requests midway, where the order of calls
 * within a single frame decides the outcome.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/Seeker.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/gameplay/navigation/NavigationComponents.h"
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"

namespace qf {
namespace {

using engine::navigation::Seeker;
using engine::physics::CharacterController;
using engine::task::Task;

// Length of a frame in seconds on the virtual clock. At 90 degrees per second a turn covers 90 /
// 60 = 1.5 degrees in it, and at 2 m/s a walk covers about 0.033 m.
constexpr float kFrame = 1.0f / 60;
const glm::vec3 kStart(-5, 0, 0);

// Takes the heading from where the rotation sends +z, in degrees from -180 to 180: +z gives 0, +x
// gives atan2(1, 0) = 90, and -z gives 180 with either sign, so tests of a half turn compare the
// absolute value.
float Yaw(const glm::quat& rotation) {
    const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// Leaves y out, so the height at which the controller rests over the floor does not count as
// distance from a target given at y = 0.
float HorizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// A 20 x 20 m floor (top at y = 0) split by a wall along x = 0 for z < 6, a character at
// (-5, 0, 0) facing +z with a seeker and an agent, and the navigation mesh of it all.
class AgentTest : public ::testing::Test {
  protected:
    // The boxes must exist before the build, because the mesh is made from what the scenes hold at
    // that moment; anything a test adds later is unknown to it. The wall covers z from -10 to 6
    // and the floor ends at z = 10, which leaves a gap 4 m wide as the way across.
    AgentTest() {
        Box("floor", {0, -0.1f, 0}, {20, 0.2f, 20});
        Box("wall", {0, 1.25f, -2}, {0.4f, 2.5f, 16});
        EXPECT_EQ(navigation.BuildFromLoadedScenes(), "");
        engine::scene::GameObject& enemy = scenes.CreateGameObject("enemy");
        enemy.GetTransform().SetPosition(kStart);
        // The agent is added last, when the controller and the seeker it works with are already on
        // the object.
        controller = &enemy.AddComponent<CharacterController>();
        seeker = &enemy.AddComponent<Seeker>();
        agent = &enemy.AddComponent<PlayerControllerNavigationAgent>();
        // Settle onto the floor and past the components' first frame.
        Frame(3);
    }

    // `size` is the full extent around the centre: the floor, 0.2 high at y = -0.1, has its top at
    // 0. The collider is returned so that a test can reach the object behind it and add more
    // components.
    engine::physics::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size) {
        engine::scene::GameObject& object = scenes.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<engine::physics::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    void Frame(int count = 1) { loop.Run(count); }
    // Frames run until the task ends, at most `limit`.
    int RunUntilDone(const Task<NavigationResult>& task, int limit = 1200) {
        // The limit keeps a task that never ends from hanging the run: 1200 frames are 20 s of
        // virtual time. Reaching it is not reported as a failure here, so callers check the task
        // or the count themselves. A task that is already complete costs no frame and gives 0.
        int frames = 0;
        while (!task.IsCompleted() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }
    glm::vec3 Position() const { return controller->GetTransform().Position(); }
    glm::quat Rotation() const { return controller->GetTransform().Rotation(); }

    // Declaration order matters from here on: the loop is built from the clock, the scenes from
    // the loop, and the two worlds from both. Destruction runs in reverse, so the worlds go while
    // the scenes and the loop still exist.
    std::shared_ptr<engine::loop::VirtualClock> clock = std::make_shared<engine::loop::VirtualClock>(kFrame);
    engine::loop::FrameLoop loop{engine::loop::FrameLoopOptions{clock, 1.0f / 50, 8}};
    engine::loop::FrameLoop::CurrentGuard guard{loop};
    engine::scene::SceneManager scenes{loop};
    engine::physics::PhysicsWorld physics{loop, scenes};
    engine::navigation::NavigationWorld navigation{loop, scenes};
    // These three do not own what they point to; the components belong to the scene's objects. A
    // test that destroys one must stop using its pointer.
    CharacterController* controller = nullptr;
    Seeker* seeker = nullptr;
    PlayerControllerNavigationAgent* agent = nullptr;
};

TEST_F(AgentTest, AFreshAgentHoldsItsCharacterInPlaceUntilItsFirstRequest) {
    // GoTo is what an agent reports before it has been asked for anything, while a finished
    // request leaves None. The type alone therefore does not show that a walk is under way.
    EXPECT_EQ(agent->RequestType(), NavigationRequestType::GoTo);
    EXPECT_EQ(agent->Speed(), 2.0f);
    EXPECT_EQ(agent->RotationSpeed(), 90.0f);
    EXPECT_TRUE(controller->IsGrounded());
    const glm::vec3 before = Position();
    Frame(30);
    // Uses the full 3D distance, so sinking or hovering would fail the test as well as drifting
    // sideways.
    EXPECT_LT(glm::length(Position() - before), 1e-3f);
}

TEST_F(AgentTest, GoingToItsOwnPositionSucceedsOnTheFirstStepAfterThePathArrives) {
    Task<NavigationResult> walk = agent->GoTo(Position());
    // Even with nowhere to go the call does not finish on the spot: arrival is judged against a
    // path, and that takes the next frame to come.
    EXPECT_FALSE(walk.IsCompleted());
    Frame();
    ASSERT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_EQ(walk.Result(), NavigationResult::Success);
    EXPECT_EQ(agent->RequestType(), NavigationRequestType::None);
}

TEST_F(AgentTest, AWalkFollowsThePathAroundTheWallAndEndsWithinTheStoppingDistance) {
    const glm::vec3 target(5, 0, 0);
    Task<NavigationResult> walk = agent->GoTo(target);
    bool crossedTheWall = false;
    glm::vec3 last = Position();
    for (int frame = 0; frame < 1200 && !walk.IsCompleted(); ++frame) {
        Frame();
        const glm::vec3 now = Position();
        // A change in the sign of x between two frames means the character passed x = 0. Below z =
        // 6 that is inside the wall, so it may happen only in the gap beyond.
        if ((last.x < 0) != (now.x < 0) && now.z < 6) crossedTheWall = true;
        last = now;
    }
    ASSERT_TRUE(walk.IsCompleted());
    EXPECT_EQ(walk.Result(), NavigationResult::Success);
    EXPECT_FALSE(crossedTheWall);
    // sqrt(0.5) is about 0.707, so a stop up to 0.757 m from the target passes.
    EXPECT_LT(HorizontalDistance(Position(), target), std::sqrt(0.5f) + 0.05f);
    EXPECT_EQ(agent->CurrentPath(), nullptr);
}

TEST_F(AgentTest, AWaypointStraightBehindIsTurnedToForAboutASecondBeforeTheWalkStarts) {
    Task<NavigationResult> walk = agent->GoTo(kStart + glm::vec3(0, 0, -4));
    // The target lies 180 degrees off. After 57 frames of 1.5 degrees, 85.5 are turned and 94.5
    // remain, so the character must still stand on its start.
    Frame(57);  // 0.95 s at 90 degrees per second: still more than 90 degrees off
    EXPECT_LT(HorizontalDistance(Position(), kStart), 1e-3f);
    // The sign is dropped because a half turn is equally short to the left and to the right.
    EXPECT_NEAR(std::abs(Yaw(Rotation())), 57 * 1.5f, 0.01f);
    // Frame 69 makes 103.5 degrees turned at most and 76.5 left, so walking must have begun by
    // now, before the turn is complete.
    Frame(12);
    EXPECT_GT(HorizontalDistance(Position(), kStart), 0.1f);
    RunUntilDone(walk);
    EXPECT_EQ(walk.Result(), NavigationResult::Success);
}

TEST_F(AgentTest, AWalkBlockedByAnObstacleTheMeshDoesNotKnowEndsStuckAfterTheTimeout) {
    // A kinematic body is left out of the mesh but blocks the controller.
    engine::physics::BoxCollider& block = Box("crate", kStart + glm::vec3(0, 1, 1.5f), {3, 2, 0.5f});
    // The mesh was built in the fixture's constructor, so the path runs straight through the
    // crate, whose front face is 1.25 m ahead of the start.
    block.GetGameObject().AddComponent<engine::physics::Rigidbody>().SetKinematic(true);
    Task<NavigationResult> walk = agent->GoTo(kStart + glm::vec3(0, 0, 5));
    const double started = loop.RealtimeSinceStartup();
    RunUntilDone(walk);
    ASSERT_TRUE(walk.IsCompleted());
    EXPECT_EQ(walk.Result(), NavigationResult::Stuck);
    // Reaching the crate takes about 0.6 s at 2 m/s. That time and the wait for the timeout
    // together must fall between 3 and 5 s.
    EXPECT_GT(loop.RealtimeSinceStartup() - started, 3.0);
    EXPECT_LT(loop.RealtimeSinceStartup() - started, 5.0);
    EXPECT_EQ(agent->CurrentPath(), nullptr);
}

TEST_F(AgentTest, ASecondGoToCancelsTheFirstWhichItKeepsFollowingUntilTheNewPathArrives) {
    Task<NavigationResult> first = agent->GoTo({-5, 0, 8});
    Frame(5);
    ASSERT_NE(agent->CurrentPath(), nullptr);
    // The id is copied now because CurrentPath is replaced later; comparing ids tells whether the
    // agent still follows the old path.
    const std::uint64_t firstRequest = agent->CurrentPath()->requestId;

    Task<NavigationResult> second = agent->GoTo({-8, 0, -8});
    // The first task ends inside the second GoTo call, with no frame in between, while its path
    // stays in use so that the character need not halt.
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.Result(), NavigationResult::Cancelled);
    ASSERT_NE(agent->CurrentPath(), nullptr);
    EXPECT_EQ(agent->CurrentPath()->requestId, firstRequest);

    Frame();
    ASSERT_NE(agent->CurrentPath(), nullptr);
    EXPECT_NE(agent->CurrentPath()->requestId, firstRequest);
    RunUntilDone(second);
    EXPECT_EQ(second.Result(), NavigationResult::Success);
    EXPECT_LT(HorizontalDistance(Position(), {-8, 0, -8}), 0.8f);
}

TEST_F(AgentTest, TurningToTheCurrentHeadingSucceedsOnTheNextFrame) {
    Task<NavigationResult> turn = agent->RotateTo(Yaw(Rotation()));
    // The request type changes within the call; the result needs a frame, even when there is
    // nothing to turn.
    EXPECT_EQ(agent->RequestType(), NavigationRequestType::RotateTo);
    Frame();
    ASSERT_TRUE(turn.IsCompleted());
    EXPECT_EQ(turn.Result(), NavigationResult::Success);
}

TEST_F(AgentTest, ATurnRunsAtTheRotationSpeedAndEndsOnTheHeading) {
    agent->SetRotationSpeed(180);
    Task<NavigationResult> turn = agent->RotateTo(90);
    const int frames = RunUntilDone(turn);
    EXPECT_EQ(turn.Result(), NavigationResult::Success);
    // At 180 degrees per second a frame turns 3 degrees, so 90 degrees take 30 frames; one frame
    // either way allows for float rounding in the sum.
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_NEAR(Yaw(Rotation()), 90.0f, 0.01f);
    EXPECT_LT(HorizontalDistance(Position(), kStart), 1e-3f);
}

TEST_F(AgentTest, CancellingOnlyTheTokenEndsTheWaitButTheCharacterWalksOn) {
    engine::task::CancellationTokenSource cancellation;
    const glm::vec3 target(-5, 0, 6);
    Task<NavigationResult> walk = agent->GoTo(target, cancellation.Token());
    Frame(10);
    cancellation.Cancel();
    // The token cancels the task itself, so it counts as canceled and carries no result. Replacing
    // a request or calling Cancel on the agent instead completes the task with the result
    // Cancelled.
    EXPECT_TRUE(walk.IsCanceled());
    EXPECT_EQ(agent->RequestType(), NavigationRequestType::GoTo);
    // 6 m at 2 m/s take about 3 s, and 400 frames are over 6 s, so the walk that nobody waits for
    // has time to arrive and clear its request.
    Frame(400);
    EXPECT_LT(HorizontalDistance(Position(), target), 0.8f);
    EXPECT_EQ(agent->RequestType(), NavigationRequestType::None);
}

TEST_F(AgentTest, AnErrorAnswerIsLoggedAndEndsTheWalk) {
    engine::device::ScopedConsoleCapture console;
    // The floor reaches only 10 m from the origin, so no polygon lies near this end point and the
    // seeker answers with an error.
    Task<NavigationResult> walk = agent->GoTo({60, 0, 60});
    Frame();
    ASSERT_TRUE(walk.IsCompleted());
    EXPECT_EQ(walk.Result(), NavigationResult::ErrorProcessingPath);
    EXPECT_TRUE(console.Contains(
        engine::device::ConsoleKind::Info,
        {std::string("Error processing the path: ") + engine::navigation::NavMeshQuery::kNoPolygonNearEnd}));
    const glm::vec3 before = Position();
    Frame(30);
    EXPECT_LT(HorizontalDistance(Position(), before), 1e-3f);
}

TEST_F(AgentTest, AnErrorForAReplacedWalkDoesNotEndTheTurnThatReplacedIt) {
    engine::device::ScopedConsoleCapture console;
    Task<NavigationResult> walk = agent->GoTo({60, 0, 60});
    // Replaces the walk before its answer has come. The error still arrives in the next frame and
    // is logged, but it belongs to a request that is no longer current.
    Task<NavigationResult> turn = agent->RotateTo(45);
    EXPECT_EQ(walk.Result(), NavigationResult::Cancelled);
    Frame();
    EXPECT_TRUE(console.Contains(engine::device::ConsoleKind::Info, {"Error processing the path: "}));
    // 45 degrees take 30 frames at 90 per second, so after one frame the turn can be complete only
    // if the error ended it.
    EXPECT_FALSE(turn.IsCompleted());
    RunUntilDone(turn);
    EXPECT_EQ(turn.Result(), NavigationResult::Success);
}

TEST_F(AgentTest, AnAnswerToSomeoneElsesRequestOnTheSameSeekerIsNotFollowed) {
    Task<NavigationResult> walk = agent->GoTo({-5, 0, 8});
    // The seeker is shared, and this later call leaves the agent's request without a path. The
    // agent must tell the foreign answer apart and keep waiting, neither following it nor ending
    // its own walk.
    seeker->StartPath(Position(), {-8, 0, -8});
    Frame(10);
    EXPECT_EQ(agent->CurrentPath(), nullptr);
    EXPECT_FALSE(walk.IsCompleted());
    EXPECT_LT(HorizontalDistance(Position(), kStart), 1e-3f);
}

// The points are taken by value because `second` is read after a suspension, when the caller's
// temporaries are gone. The agent and `results` are references and must outlive the coroutine.
Task<> WalkThenWalkAgain(PlayerControllerNavigationAgent& agent, glm::vec3 first, glm::vec3 second,
                         std::vector<NavigationResult>& results) {
    Task<NavigationResult> walk = agent.GoTo(first);
    results.push_back(co_await walk);
    // Runs inside the agent's step that ended the first walk.
    Task<NavigationResult> next = agent.GoTo(second);
    results.push_back(co_await next);
}

// The second GoTo is made while the agent is still finishing the first walk. If that step cleared
// the request after completing the task, it would wipe the new one and the flow would not end.
TEST_F(AgentTest, ARequestStartedByTheAwaitingCodeOfAFinishedOneRunsToItsOwnEnd) {
    std::vector<NavigationResult> results;
    Task<> flow =
        WalkThenWalkAgain(*agent, kStart + glm::vec3(0, 0, 2), kStart + glm::vec3(0, 0, 4), results);
    // Stepped by hand because the flow is a Task<> without a result, which RunUntilDone does not
    // take.
    for (int frame = 0; frame < 1200 && !flow.IsCompleted(); ++frame) Frame();
    ASSERT_TRUE(flow.IsCompletedSuccessfully());
    EXPECT_THAT(results, ::testing::ElementsAre(NavigationResult::Success, NavigationResult::Success));
    EXPECT_LT(HorizontalDistance(Position(), kStart + glm::vec3(0, 0, 4)), 0.8f);
}

Task<> WalkAndRetryWhenCancelled(PlayerControllerNavigationAgent& agent,
                                 std::vector<NavigationResult>& results) {
    Task<NavigationResult> walk = agent.GoTo({-5, 0, 8});
    results.push_back(co_await walk);
    Task<NavigationResult> retry = agent.GoTo({-5, 0, 8});
    results.push_back(co_await retry);
}

// RotateTo ends the walk as Cancelled, which resumes the coroutine inside that same call. Its
// retry then asks for a walk while the newer turn is being set up, so the retry ends Cancelled
// too, and the flow is complete before RotateTo returns.
TEST_F(AgentTest, ARequestStartedWhileANewerCallReplacesTheOldOneEndsCancelledInsteadOfHanging) {
    std::vector<NavigationResult> results;
    Task<> flow = WalkAndRetryWhenCancelled(*agent, results);
    Task<NavigationResult> turn = agent->RotateTo(90);
    ASSERT_TRUE(flow.IsCompleted());
    EXPECT_THAT(results, ::testing::ElementsAre(NavigationResult::Cancelled, NavigationResult::Cancelled));
    EXPECT_EQ(agent->RequestType(), NavigationRequestType::RotateTo);
    RunUntilDone(turn);
    EXPECT_EQ(turn.Result(), NavigationResult::Success);
}

TEST_F(AgentTest, NothingMovesTurnsOrTimesOutWhileTheTimeScaleIsZero) {
    // Behind the character: on unscaled time it would turn, and standing still it would time out.
    Task<NavigationResult> walk = agent->GoTo(kStart + glm::vec3(0, 0, -5));
    loop.SetTimeScale(0);
    // 600 frames are 10 s of real time, well past the 5 s within which a stuck walk ends at normal
    // speed.
    Frame(600);
    EXPECT_FALSE(walk.IsCompleted());
    EXPECT_LT(HorizontalDistance(Position(), kStart), 1e-3f);
    EXPECT_NEAR(Yaw(Rotation()), 0.0f, 1e-3f);

    loop.SetTimeScale(1);
    RunUntilDone(walk);
    EXPECT_EQ(walk.Result(), NavigationResult::Success);
}

// Cancel ends the request as well as the wait: the path and the request type are cleared within
// the call, and the character stays where it was at that moment.
TEST_F(AgentTest, CancelStopsTheWalkAndEndsItsWait) {
    Task<NavigationResult> walk = agent->GoTo({-5, 0, 8});
    Frame(20);
    agent->Cancel();
    EXPECT_EQ(walk.Result(), NavigationResult::Cancelled);
    EXPECT_EQ(agent->CurrentPath(), nullptr);
    EXPECT_EQ(agent->RequestType(), NavigationRequestType::None);
    const glm::vec3 stopped = Position();
    Frame(30);
    EXPECT_LT(HorizontalDistance(Position(), stopped), 1e-3f);
}

TEST_F(AgentTest, AnAgentDestroyedMidWalkEndsTheWaitAsCancelledAndHearsNoLaterAnswer) {
    Task<NavigationResult> walk = agent->GoTo({-5, 0, 8});
    // Destroys the agent component alone; the object, its controller and its seeker stay, so
    // Position() still works below.
    scenes.DestroyImmediate(*agent);
    agent = nullptr;
    // Its seeker lives on and answers the request, and later ones of others, once the agent's
    // memory has gone.
    Frame();
    // A destroyed agent cancels the task itself, so there is no result to read, unlike after a
    // call to Cancel.
    EXPECT_TRUE(walk.IsCanceled());
    seeker->StartPath(Position(), {-8, 0, -8});
    Frame();
    EXPECT_TRUE(seeker->IsDone());
}

// Builds its own loop and scenes because the fixture would bring a navigation world along.
TEST(AgentWithoutNavigationWorldTest, WalksWaitInPlaceAndTheMissingWorldIsLoggedOnce) {
    engine::device::ScopedConsoleCapture console;
    auto clock = std::make_shared<engine::loop::VirtualClock>(kFrame);
    engine::loop::FrameLoop loop{engine::loop::FrameLoopOptions{clock, 1.0f / 50, 8}};
    engine::loop::FrameLoop::CurrentGuard guard{loop};
    engine::scene::SceneManager scenes{loop};
    engine::scene::GameObject& enemy = scenes.CreateGameObject("enemy");
    enemy.AddComponent<CharacterController>();
    enemy.AddComponent<Seeker>();
    auto& agent = enemy.AddComponent<PlayerControllerNavigationAgent>();

    Task<NavigationResult> first = agent.GoTo({3, 0, 3});
    // Replaces the first walk without returning a task. With no world to answer, this request
    // stays open, which is why the type is still GoTo after ten frames.
    agent.SetTarget({4, 0, 4});
    loop.Run(10);
    EXPECT_EQ(first.Result(), NavigationResult::Cancelled);
    EXPECT_EQ(agent.RequestType(), NavigationRequestType::GoTo);
    // Two requests and ten frames must still give a single error line.
    EXPECT_EQ(console.Count(engine::device::ConsoleKind::Error), 1u);
    EXPECT_TRUE(console.Contains(engine::device::ConsoleKind::Error, {"no navigation world"}));
}

TEST(NavigationComponentsTest, RegistersTheAgentUnderItsClassName) {
    engine::scene::ComponentRegistry registry;
    RegisterNavigationComponents(registry);
    // The second call checks that registering twice in the same registry does no harm.
    RegisterNavigationComponents(registry);
    const engine::scene::ComponentType* type = registry.Find("PlayerControllerNavigationAgent");
    ASSERT_NE(type, nullptr);
}

}  // namespace
}  // namespace qf
