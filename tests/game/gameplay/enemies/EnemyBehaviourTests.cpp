#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/time/TimeType.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/enemies/EnemyTurn.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/lineofsight/ViewCone.h"
#include "game/gameplay/navigation/PlayerControllerNavigationAgent.h"
#include "game/gameplay/weapons/CharacterRig.h"
#include "tests/game/gameplay/enemies/EnemyWorld.h"

namespace qf::enemytesting {
namespace {

bool Facing(const AbstractCharacter& character, float yaw, float tolerance = 0.5f) {
    return std::abs(DeltaYaw(ViewCone::YawOf(character.Transform().Rotation()), yaw)) <= tolerance;
}

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Within the agent's stopping distance (the square root of 0.5) of a point.
bool Near(const AbstractCharacter& character, glm::vec3 point) {
    return Flat(character.Position(), point) < 0.75f;
}

class EnemyBehaviourTest : public EnemyWorld {
  protected:
    double Scaled() { return loop.TaskScheduler().Elapsed(engine::time::TimeType::Scaled); }
    double Unscaled() { return loop.TaskScheduler().Elapsed(engine::time::TimeType::Unscaled); }

    // Scaled seconds the enemy stays where it is, facing as it does.
    double StillFor(const EnemyView& enemy, float limitSeconds = 6) {
        const glm::vec3 position = enemy.Position();
        const float yaw = ViewCone::YawOf(enemy.Transform().Rotation());
        const double start = Scaled();
        RunUntil([&] { return Flat(enemy.Position(), position) > 0.01f || !Facing(enemy, yaw, 0.05f); },
                 limitSeconds);
        return Scaled() - start;
    }

    void MovePlayer(glm::vec3 position) { Player().GetTransform().SetPosition(position); }

    const engine::render::Material* ConeMaterial() const {
        return Enemy().LineOfSightView()->Renderer()->SharedMaterial().get();
    }
};

// The post at (0, 0, 6) facing +x; a step to (3, 0, 6), a turn to face -x and a wait of a second.
// The player stands far out of reach.
TEST_F(EnemyBehaviourTest, APatrolWalksItsRouteTurnsToTheAuthoredHeadingWaitsAndStartsOverAtThePost) {
    const glm::vec3 post(0, 0, 6);
    const glm::vec3 point(3, 0, 6);
    LoadLevel(
        {0, 0, -12}, 0,
        {{post, 90,
          R"([{"_type": 0, "_position": [3, 0, 6]}, {"_type": 1, "_floatValue": 270}, {"_type": 2, "_floatValue": 1}])"}});

    PlayerControllerNavigationAgent& agent = *Enemy().NavigationAgent();
    ASSERT_TRUE(RunUntil(
        [&] { return Near(Enemy(), point) && agent.RequestType() == NavigationRequestType::RotateTo; }, 6));
    // Walking there it faced +x: the turn, on the spot, must end facing -x, not on the heading it
    // started from.
    const glm::vec3 arrived = Enemy().Position();
    ASSERT_TRUE(RunUntil([&] { return Facing(Enemy(), 270); }, 4));
    EXPECT_LT(Flat(Enemy().Position(), arrived), 0.01f);
    EXPECT_NEAR(StillFor(Enemy()), 1.0, 3 * kFrame);

    // The route starts over: back to the post, the post's heading, then the step again.
    ASSERT_TRUE(RunUntil([&] { return Near(Enemy(), post); }, 6));
    ASSERT_TRUE(RunUntil([&] { return Facing(Enemy(), 90); }, 4));
    EXPECT_TRUE(RunUntil([&] { return Near(Enemy(), point); }, 6));
    EXPECT_EQ(State(), EnemyState::Patrol);
}

TEST_F(EnemyBehaviourTest, APatrolWaitHoldsWhileTheGameIsPaused) {
    LoadLevel({0, 0, -12}, 0,
              {{{0, 0, 6}, 0, R"([{"_type": 2, "_floatValue": 1}, {"_type": 1, "_floatValue": 90}])"}});
    // Post, heading, then the wait starts.
    Frames(5);
    auto pause = timeScale->Request(TimeScaleLayer::Pause, 0);
    Seconds(3);
    EXPECT_TRUE(Facing(Enemy(), 0));
    pause->Dispose();
    const double start = Scaled();
    ASSERT_TRUE(RunUntil([&] { return !Facing(Enemy(), 0, 0.05f); }, 3));
    EXPECT_NEAR(Scaled() - start, 1.0, 6 * kFrame);
}

TEST_F(EnemyBehaviourTest, AnEnemyWithoutAuthoredStepsKeepsItsPost) {
    LoadLevel({0, 0, -12}, 0, {{{2, 0, 6}, 45}});
    Seconds(3);
    EXPECT_LT(Flat(Enemy().Position(), {2, 0, 6}), 0.05f);
    EXPECT_TRUE(Facing(Enemy(), 45));
    EXPECT_EQ(State(), EnemyState::Patrol);
}

// Turning across the back, one frame's step lands exactly on the mirror image of the target
// heading (190 for 170), whose quaternion matches the target's in its y component.
TEST_F(EnemyBehaviourTest, ATurnEndsOnTheHeadingAskedForNeverOnItsMirrorImage) {
    LoadLevel({0, 0, -12}, 0, {{{0, 0, 6}, 0}});
    Frames(10);
    PlayerControllerNavigationAgent& agent = *Enemy().NavigationAgent();
    ASSERT_EQ(agent.RequestType(), NavigationRequestType::None) << "the patrol keeps its post";
    struct Case {
        float start, target;
    };
    for (const Case c : {Case{191.8f, 170}, Case{168.2f, 190}}) {
        const float start = c.start;
        const float target = c.target;
        Enemy().GetTransform().SetRotation(glm::angleAxis(glm::radians(start), glm::vec3(0, 1, 0)));
        engine::task::Task<NavigationResult> turn = TurnToYaw(agent, target, {});
        ASSERT_TRUE(RunUntil([&] { return turn.IsCompleted(); }, 2)) << target;
        EXPECT_EQ(turn.Result(), NavigationResult::Success) << target;
        EXPECT_TRUE(Facing(Enemy(), target, 0.05f))
            << target << " ended at " << ViewCone::YawOf(Enemy().Transform().Rotation());
    }
}

TEST(DeltaYawTest, IsTheShortestSignedTurn) {
    struct Case {
        float from, to, delta;
    };
    for (const Case& c : {Case{0, 90, 90}, Case{90, 0, -90}, Case{350, 10, 20}, Case{10, 350, -20},
                          Case{0, 180, 180}, Case{-90, 270, 0}, Case{720, 45, 45}}) {
        EXPECT_NEAR(DeltaYaw(c.from, c.to), c.delta, 1e-4f) << c.from << " to " << c.to;
    }
}

// The enemy at the origin facing +z sees the player 4 m ahead and attacks.
class EnemyAttackTest : public EnemyBehaviourTest {
  protected:
    void SetUp() override {
        LoadLevel({0, 0, 4}, 0, {{{0, 0, 0}, 0}});
        ASSERT_TRUE(RunUntil([&] { return State() == EnemyState::Attack; }, 1));
    }

    int Shots() const { return static_cast<int>(audio->Of(SfxClipType::EnemyShoot).size()); }

    // Unscaled game time of every shot over the next `seconds` of unscaled time.
    std::vector<double> ShotTimes(double seconds) {
        std::vector<double> times;
        const double end = Unscaled() + seconds;
        while (Unscaled() < end) {
            const int before = Shots();
            loop.RunFrame();
            if (Shots() > before) times.push_back(Unscaled());
        }
        return times;
    }
};

TEST_F(EnemyAttackTest, ShotsWaitForTheRaisedWeaponThenComeOncePerIntervalOfUnscaledTime) {
    const double entered = Unscaled();
    EXPECT_EQ(ConeMaterial(), enemyConfig->LineOfSightMaterialRed().get());
    CharacterRig& rig = *Enemy().CharacterView().CharacterRig();
    double ready = -1;
    double firstShot = -1;
    for (int frame = 0; frame < 100 && firstShot < 0; ++frame) {
        loop.RunFrame();
        if (ready < 0 && rig.WeaponReady()->Value()) ready = Unscaled();
        if (Shots() > 0) firstShot = Unscaled();
    }
    ASSERT_GE(ready, 0);
    ASSERT_GE(firstShot, 0);
    // No shot while the weapon is being raised; the first as soon as it points at the player.
    EXPECT_GE(firstShot, ready);
    EXPECT_LE(firstShot - ready, kFrame + 1e-6);
    EXPECT_GE(ready - entered, 0.5 - 2 * kFrame);

    std::vector<double> times{firstShot};
    const std::vector<double> normalTimes = ShotTimes(3.1);
    times.insert(times.end(), normalTimes.begin(), normalTimes.end());
    ASSERT_GE(times.size(), 3u);
    // In slow motion the interval is the same in unscaled time.
    auto slow = timeScale->Request(TimeScaleLayer::SlowMotion, 0.1f);
    const std::vector<double> slowTimes = ShotTimes(3.1);
    slow->Dispose();
    times.insert(times.end(), slowTimes.begin(), slowTimes.end());
    ASSERT_GE(times.size(), 6u);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_NEAR(times[i] - times[i - 1], 1.0, kFrame + 1e-6) << "shot " << i;
    }
    EXPECT_EQ(audio->Of(SfxClipType::EnemyShoot)[0].Index, 0);
    EXPECT_FLOAT_EQ(audio->Of(SfxClipType::EnemyShoot)[0].Pitch, 1);
}

TEST_F(EnemyAttackTest, AttackingADeadPlayerEndsInPatrolWithoutAnotherShot) {
    RunUntil([&] { return Shots() > 0; }, 2);
    const int shots = Shots();
    // The view is what the enemies ask; the presenter would kill it at life 0.
    Player().TriggerDeath();
    Frames(1);
    EXPECT_EQ(State(), EnemyState::Patrol);
    Seconds(2);
    EXPECT_EQ(Shots(), shots);
    EXPECT_EQ(State(), EnemyState::Patrol) << "a patrol never attacks a dead player";
}

TEST_F(EnemyAttackTest, OutOfSightTheAttackLastsOneSecondOfScaledTimeAndAPauseHoldsIt) {
    MovePlayer({0, 0, -3});
    auto pause = timeScale->Request(TimeScaleLayer::Pause, 0);
    Seconds(3);
    EXPECT_EQ(State(), EnemyState::Attack);
    pause->Dispose();
    const double hidden = Scaled();
    ASSERT_TRUE(RunUntil([&] { return State() == EnemyState::Seek; }, 3));
    EXPECT_GT(Scaled() - hidden, 1.0);
    EXPECT_LE(Scaled() - hidden, 1.0 + 2 * kFrame + 1e-6);
}

// Lost behind the enemy, the player is searched for where it stood, facing its heading, then left
// and right; the enemy then patrols back to its post.
TEST_F(EnemyAttackTest, LosingThePlayerStartsTheSearchThatEndsInPatrol) {
    MovePlayer({0, 0, -3});
    ASSERT_TRUE(RunUntil([&] { return State() == EnemyState::Seek; }, 3));
    EXPECT_TRUE(Enemy().QuestionMark()->ActiveSelf());
    EXPECT_EQ(ConeMaterial(), enemyConfig->LineOfSightMaterialYellow().get());
    EXPECT_FALSE(Enemy().IsAiming());
    // Far from everything the search sees.
    MovePlayer({12, 0, 12});

    ASSERT_TRUE(RunUntil([&] { return Near(Enemy(), {0, 0, -3}); }, 8));
    // The player faced +z: yaw 0, then 270 and 90.
    ASSERT_TRUE(RunUntil([&] { return Facing(Enemy(), 0); }, 4));
    ASSERT_TRUE(RunUntil([&] { return Facing(Enemy(), 270); }, 4));
    EXPECT_NEAR(StillFor(Enemy()), 1.0, 3 * kFrame);
    ASSERT_TRUE(RunUntil([&] { return Facing(Enemy(), 90); }, 4));
    EXPECT_EQ(State(), EnemyState::Seek);
    const double faced = Scaled();
    ASSERT_TRUE(RunUntil([&] { return State() == EnemyState::Patrol; }, 3));
    EXPECT_NEAR(Scaled() - faced, 1.0, 3 * kFrame);

    EXPECT_FALSE(Enemy().QuestionMark()->ActiveSelf());
    EXPECT_EQ(ConeMaterial(), enemyConfig->LineOfSightMaterialBlue().get());
    ASSERT_TRUE(RunUntil([&] { return Near(Enemy(), {0, 0, 0}); }, 8));
    EXPECT_TRUE(RunUntil([&] { return Facing(Enemy(), 0); }, 4));
}

TEST_F(EnemyAttackTest, SeeingThePlayerDuringTheSearchAttacksAtOnce) {
    MovePlayer({0, 0, -3});
    ASSERT_TRUE(RunUntil([&] { return State() == EnemyState::Seek; }, 3));
    // Where the search walks to: the enemy turns round and sees the player there.
    ASSERT_TRUE(RunUntil([&] { return State() != EnemyState::Seek; }, 6));
    EXPECT_EQ(State(), EnemyState::Attack);
    EXPECT_FALSE(Enemy().QuestionMark()->ActiveSelf());
    EXPECT_EQ(ConeMaterial(), enemyConfig->LineOfSightMaterialRed().get());
}

}  // namespace
}  // namespace qf::enemytesting
