/*
 * Tests the autoplay planner, its statistics and the joystick driver without running the game. The
 * planner cases set up guards and player state in a small fake world, then call Plan at rising
 * times, since the planner carries its target and timers from one call to the next. The statistics
 * case walks through several levels and compares the printed lines. The driver case reads the
 * pointer back from an Input object after each Gather.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay/AutoplayPlanner.h"
#include "app/autoplay/AutoplayStats.h"
#include "app/autoplay/JoystickDriver.h"
#include "engine/input/Input.h"

namespace {

using qf::app::AutoplayPlanner;
using qf::app::AutoplayStats;
using qf::app::IPlannerWorld;
using qf::app::JoystickDriver;
using qf::app::LevelResult;
using qf::app::PlanMode;
using qf::app::PlannerDecision;
using qf::app::PlannerEnemy;
using qf::app::PlannerInput;

// Open ground: every path is the straight line, nothing blocks sight unless a wall is named.
class OpenGround : public IPlannerWorld {
  public:
    // Reports success for any pair of points, so no case here deals with an unreachable goal.
    bool FindPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) override {
        corners = {start};
        // A detour through the named corner, for ends beyond the wall's z.
        if (detour && end.z > detour->z && start.z < detour->z) corners.push_back(*detour);
        corners.push_back(end);
        return true;
    }
    // The default of -1 matches no enemy, so sight is clear for all of them until a test names
    // one.
    bool SightClear(std::size_t enemyIndex, const glm::vec3&) override {
        return blindEnemy != static_cast<int>(enemyIndex);
    }

    // Gives both the corner to pass through and, by its z, the line the wall stands on.
    std::optional<glm::vec3> detour;
    int blindEnemy = -1;
};

// A living guard whose cone starts at its own position. The cone test's distances and angles
// depend on the radius of 7 and the opening of 70 degrees set here.
PlannerEnemy Guard(glm::vec3 position, glm::vec3 forward) {
    PlannerEnemy enemy;
    enemy.Position = position;
    enemy.ConePosition = position;
    enemy.Forward = forward;
    enemy.ViewRadius = 7;
    enemy.ViewAngle = 70;
    enemy.Alive = true;
    return enemy;
}

class PlannerTest : public ::testing::Test {
  protected:
    // Copies `enemies` into the input on each call, so a test can edit a guard between two calls
    // and have the planner see it.
    PlannerDecision Plan(double time) {
        input.Time = time;
        input.Enemies = enemies;
        return planner.Plan(input);
    }

    // Declared before the planner, which is constructed from it.
    OpenGround world;
    AutoplayPlanner planner{world};
    std::vector<PlannerEnemy> enemies;
    // Most cases need a player who can act; without the flag the planner idles, as
    // HandsOffWhileThePlayerCannotAct shows.
    PlannerInput input = [] {
        PlannerInput start;
        start.PlayerCanAct = true;
        return start;
    }();
};

TEST(PlannerConeTest, ACoveredPointIsInsideTheReachAndOpeningWithTheirSlack) {
    // The point at (4, 4) is about 5.7 away, well inside the reach of 7, so only its angle can
    // rule it out. The reach cases place the slack between 0.4 and 0.6. A point on the cone itself
    // has no direction to measure and still counts as covered.
    const PlannerEnemy enemy = Guard({0, 0, 0}, {0, 0, 1});
    struct Case {
        glm::vec3 point;
        bool inside;
    } cases[] = {
        {{0, 0, 5}, true},      // straight ahead
        {{0, 0, 7.4f}, true},   // within the slack of the reach
        {{0, 0, 7.6f}, false},  // beyond it
        {{0, 0, -1}, false},    // behind
        {{4, 0, 4}, false},     // 45 degrees off: outside the 35 of half the opening plus slack
        {{2.5f, 0, 4}, true},   // 32 degrees off
        {{0, 0, 0}, true},      // on the cone itself
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AutoplayPlanner::InCone(enemy, c.point), c.inside) << c.point.x << ", " << c.point.z;
    }
}

TEST_F(PlannerTest, HandsOffWhileThePlayerCannotAct) {
    // A guard is present, so the idle result comes from the flag and not from a lack of targets.
    enemies = {Guard({0, 0, 10}, {0, 0, 1})};
    input.PlayerCanAct = false;
    const PlannerDecision decision = Plan(0);
    EXPECT_FALSE(decision.Direction);
    EXPECT_EQ(decision.Mode, PlanMode::Idle);
}

TEST_F(PlannerTest, WalksTowardsThePointBehindAnEnemyThatFacesAway) {
    // The guard looks towards +z, so the ground behind it lies on the player's side and the way
    // there is straight ahead.
    enemies = {Guard({0, 0, 10}, {0, 0, 1})};
    const PlannerDecision decision = Plan(0);
    ASSERT_TRUE(decision.Direction);
    EXPECT_EQ(decision.Mode, PlanMode::Approach);
    EXPECT_NEAR(decision.Direction->x, 0, 1e-4);
    // The direction is a ground vector whose y stands for world z.
    EXPECT_NEAR(decision.Direction->y, 1, 1e-4);
    ASSERT_TRUE(planner.Target());
    EXPECT_EQ(*planner.Target(), 0u);
}

TEST_F(PlannerTest, ChoosesTheEnemyNearestByPathNotByDistance) {
    // The left guard is nearer as the crow flies, but its path bends far round a wall.
    enemies = {Guard({-4, 0, 6}, {0, 0, 1}), Guard({6, 0, 4}, {1, 0, 0})};
    world.detour = glm::vec3(-20, 0, 2);
    Plan(0);
    ASSERT_TRUE(planner.Target());
    EXPECT_EQ(*planner.Target(), 1u);
}

TEST_F(PlannerTest, StopsForTheAutoAimWhileAnEnemyIsInSightAndMovesOnWhenTheFightStalls) {
    enemies = {Guard({0, 0, 6}, {0, 0, 1})};
    enemies[0].SeenByPlayer = true;
    // Progress does not change during the loop, so the fight counts as stalled once kStallSeconds
    // have passed. The limit itself still belongs to shooting.
    for (double time = 0; time <= AutoplayPlanner::kStallSeconds; time += 0.5) {
        const PlannerDecision decision = Plan(time);
        EXPECT_FALSE(decision.Direction) << time;
        EXPECT_EQ(decision.Mode, PlanMode::Shoot) << time;
    }
    // The push starts at this call, so the final check, at kStallSeconds + 0.6 + kPushSeconds,
    // comes 0.1 s after its end.
    const PlannerDecision push = Plan(AutoplayPlanner::kStallSeconds + 0.5);
    EXPECT_EQ(push.Mode, PlanMode::Push);
    // Pushing means walking at the guard, which stands straight ahead on +z.
    ASSERT_TRUE(push.Direction);
    EXPECT_GT(push.Direction->y, 0.99f);
    // After the push it stands and shoots again.
    EXPECT_EQ(Plan(AutoplayPlanner::kStallSeconds + 0.6 + AutoplayPlanner::kPushSeconds).Mode,
              PlanMode::Shoot);
}

TEST_F(PlannerTest, HitsKeepTheFightGoing) {
    enemies = {Guard({0, 0, 6}, {0, 0, 1})};
    enemies[0].SeenByPlayer = true;
    // The same scene as the stalled fight, but Progress rises at each of the 21 calls, one second
    // apart, which keeps the stall from setting in.
    for (int step = 0; step <= 20; ++step) {
        input.Progress = step;
        EXPECT_EQ(Plan(step * 1.0).Mode, PlanMode::Shoot) << step;
    }
}

TEST_F(PlannerTest, WaitsWhileAConeLiesOverTheWayAheadThenGoesThrough) {
    enemies = {Guard({3, 0, 0}, {1, 0, 0})};
    // With a reach of 3, the turned cone lies across the ground near the origin, while the player
    // at (0, -2) is about 3.6 away and stays outside it.
    enemies[0].ViewRadius = 3;
    input.PlayerPosition = {0, 0, -2};
    // Chosen while the guard looks away; then it turns towards the way ahead, but not (yet) at
    // the player.
    ASSERT_TRUE(Plan(0).Direction);
    // Only the facing changes. The planner has already chosen this guard, so the next call is
    // about the way ahead and not about choosing a target.
    enemies[0].Forward = {-1, 0, 0};
    EXPECT_EQ(Plan(0.1).Mode, PlanMode::WaitForCone);
    EXPECT_FALSE(Plan(0.5).Direction);
    // The wait began at 0.1, so this call is 0.1 s past its limit. The cone has not moved, yet the
    // planner walks on.
    EXPECT_TRUE(Plan(0.2 + AutoplayPlanner::kMaxConeWaitSeconds).Direction);
}

TEST_F(PlannerTest, AConeThatCannotSeeThroughItsWallIsNoReasonToWait) {
    enemies = {Guard({3, 0, 0}, {1, 0, 0})};
    enemies[0].ViewRadius = 3;
    input.PlayerPosition = {0, 0, -2};
    ASSERT_TRUE(Plan(0).Direction);
    enemies[0].Forward = {-1, 0, 0};
    // The scene is the same as in the waiting case, except that this guard's sight is now reported
    // as blocked, and that alone changes the outcome.
    world.blindEnemy = 0;
    const PlannerDecision decision = Plan(0.1);
    EXPECT_EQ(decision.Mode, PlanMode::Approach);
    EXPECT_TRUE(decision.Direction);
}

TEST_F(PlannerTest, OnceTheGoalIsDoneWaitsForTheExitThenWalksIntoIt) {
    enemies = {Guard({0, 0, 6}, {0, 0, 1})};
    // The only guard is dead, so no target is left to compete with the exit.
    enemies[0].Alive = false;
    input.GoalCompleted = true;
    // No exit has been given yet, so the planner has nowhere to go and waits.
    const PlannerDecision closed = Plan(0);
    EXPECT_EQ(closed.Mode, PlanMode::Wait);
    EXPECT_FALSE(closed.Direction);

    input.Exit = glm::vec3(-3, 0, 0);
    const PlannerDecision open = Plan(0.1);
    EXPECT_EQ(open.Mode, PlanMode::Exit);
    ASSERT_TRUE(open.Direction);
    EXPECT_NEAR(open.Direction->x, -1, 1e-4);

    // The player now stands on the exit, so there is no direction left to give.
    input.PlayerPosition = *input.Exit;
    EXPECT_FALSE(Plan(0.2).Direction);
}

TEST_F(PlannerTest, GivesUpAStandingPointItMakesNoHeadwayTowards) {
    enemies = {Guard({0, 0, 10}, {0, 0, 1})};
    const PlannerDecision first = Plan(0);
    ASSERT_TRUE(first.Direction);
    // The first standing point is straight ahead, so a clear sideways part in a later direction
    // shows that another point was chosen.
    EXPECT_NEAR(first.Direction->x, 0, 1e-4);
    // However it is steered, the player does not move: in the end another point round the
    // guard is tried.
    double changedAt = -1;
    // PlayerPosition is left alone throughout, so no step brings the player nearer. The loop stops
    // at the first sideways direction.
    for (double time = 0.1; time < 2 * AutoplayPlanner::kStuckSeconds && changedAt < 0; time += 0.1) {
        const PlannerDecision decision = Plan(time);
        ASSERT_TRUE(decision.Direction);
        if (std::abs(decision.Direction->x) > 0.1f) changedAt = time;
    }
    // Fails for a change that comes too early and also for none at all, since changedAt is then
    // still -1.
    EXPECT_GE(changedAt, AutoplayPlanner::kStuckSeconds);
}

TEST(AutoplayStatsTest, CountsALevelAndAddsItToTheTotals) {
    AutoplayStats stats;
    stats.RecordHit(true);  // before any level: not counted
    stats.BeginLevel(10);
    stats.RecordHit(true);
    stats.RecordHit(false);
    stats.RecordKill();
    stats.RecordKill();
    // Stealth hits and ordinary hits both count here; the printed lines give only the stealth
    // ones.
    EXPECT_EQ(stats.LevelHits(), 2);
    // The times are clock readings: 51.26 - 10 = 41.26 s, printed as 41.3.
    const LevelResult first = stats.ClearLevel(51.26, 2);
    EXPECT_EQ(AutoplayStats::ClearedLine(first),
              "level cleared in 41.3 s: 2 kills, 1 stealth hits, 2 damage taken");

    stats.BeginLevel(60);
    stats.RecordHit(true);
    stats.RecordKill();
    stats.ClearLevel(70, 0);
    // This level is abandoned, so its kill is left out of the totals: 2 + 1 = 3 kills, and 41.26 +
    // 10 = 51.26 s for the two cleared levels.
    stats.BeginLevel(80);
    stats.RecordKill();
    stats.AbandonLevel();
    EXPECT_EQ(stats.LevelsCleared(), 2);
    EXPECT_EQ(stats.SummaryLine(),
              "autoplay: 2 levels cleared in 51.3 s: 3 kills, 2 stealth hits, 2 damage taken");
}

TEST(JoystickDriverTest, PressesHoldsSlidesInTheWorldDirectionAndLiftsToStop) {
    engine::input::Input input;
    JoystickDriver driver(input);
    const glm::vec2 screen(1080, 1920);
    const glm::vec2 press = JoystickDriver::PressPointOn(screen);

    // No finger is down yet, so stopping has nothing to lift and queues no event.
    driver.Steer(std::nullopt, screen);
    EXPECT_EQ(input.PendingCount(), 0u);

    // The first call only presses, at the press point; the slide towards the direction comes with
    // the next one.
    driver.Steer(glm::vec2(0, 1), screen);
    input.Gather();
    EXPECT_TRUE(input.Pointer().WentDown);
    EXPECT_EQ(input.Pointer().Position, press);

    // World +z is up the screen: rows grow downwards in window pixels.
    driver.Steer(glm::vec2(0, 1), screen);
    input.Gather();
    EXPECT_TRUE(input.Pointer().Held);
    // The finger moves up the screen, which is towards smaller y, by the full reach.
    EXPECT_EQ(input.Pointer().Position, press + glm::vec2(0, -JoystickDriver::kFingerReach));

    driver.Steer(glm::vec2(1, 0), screen);
    input.Gather();
    // Measured from the press point and not from the last position, so a turn does not add up with
    // the slide before it.
    EXPECT_EQ(input.Pointer().Position, press + glm::vec2(JoystickDriver::kFingerReach, 0));

    // The same direction again moves nothing.
    driver.Steer(glm::vec2(1, 0), screen);
    EXPECT_EQ(input.PendingCount(), 0u);

    // With a finger down, an absent direction lifts it, which the pointer shows after the next
    // Gather.
    driver.Steer(std::nullopt, screen);
    input.Gather();
    EXPECT_TRUE(input.Pointer().WentUp);
    EXPECT_FALSE(input.Pointer().Held);
    EXPECT_FALSE(driver.IsHeld());
}

}  // namespace
