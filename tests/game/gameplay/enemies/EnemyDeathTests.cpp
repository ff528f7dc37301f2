#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/loop/Phase.h"
#include "engine/time/TimeType.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/character/HealthBarView.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/lineofsight/ShootingRadiusView.h"
#include "tests/game/gameplay/enemies/EnemyWorld.h"

namespace qf::enemytesting {
namespace {

// Two enemies a stealth hit kills, side by side ahead of the player and facing away from it, so
// that two shots fired together land in the same frame.
class EnemyDeathTest : public EnemyWorld {
  protected:
    struct FrameTime {
        double unscaled = 0;  // unscaled game time at the frame
        float delta = 0;      // the frame's scaled delta
        float scale = 0;      // the time scale at the end of the frame
    };

    void SetUp() override {
        enemyConfig = std::make_shared<EnemyConfig>(ConfigFields(1, 1));
        LoadLevel({0, 0, 0}, 0, {{{-2, 0, 6}, 0}, {{2, 0, 6}, 0}});
        Frames(3);
        _recorder = loop.AddHandler(engine::loop::Phase::LateUpdate, 1'000'000, [this] {
            frames.push_back({loop.TaskScheduler().Elapsed(engine::time::TimeType::Unscaled),
                              loop.DeltaTime(), loop.TimeScale()});
        });
    }

    void TearDown() override { _recorder->Dispose(); }

    bool Dead(std::size_t index) const { return Presenter(index).Model()->IsDead(); }

    // Runs until the enemy dies; the index in `frames` of the frame it died in.
    std::size_t RunUntilDead(std::size_t index) {
        EXPECT_TRUE(RunUntil([&] { return Dead(index); }, 2));
        return frames.size() - 1;
    }

    int ZeroDeltaFramesFrom(std::size_t first) const {
        return static_cast<int>(std::count_if(frames.begin() + static_cast<std::ptrdiff_t>(first),
                                              frames.end(),
                                              [](const FrameTime& frame) { return frame.delta == 0; }));
    }

    std::vector<float> DeathPitches() const {
        std::vector<float> pitches;
        for (const PlayedSfx& sound : audio->Of(SfxClipType::EnemyDie)) pitches.push_back(sound.Pitch);
        return pitches;
    }

    std::vector<FrameTime> frames;

  private:
    engine::rx::DisposablePtr _recorder;
};

TEST_F(EnemyDeathTest, AnOrdinaryKillFreezesExactlyOneFrame) {
    ShootAt(Enemy(0));
    const std::size_t kill = RunUntilDead(0);
    Seconds(0.5f);

    EXPECT_EQ(State(0), EnemyState::Die);
    EXPECT_EQ(State(1), EnemyState::Patrol);
    // The kill frame itself has run on its own delta; the next one is frozen, then time goes on.
    EXPECT_GT(frames[kill].delta, 0);
    EXPECT_EQ(frames[kill + 1].delta, 0);
    EXPECT_EQ(ZeroDeltaFramesFrom(kill), 1);
    EXPECT_FLOAT_EQ(frames.back().scale, 1);
    EXPECT_THAT(DeathPitches(), ::testing::ElementsAre(1.0f, 1.0f));
    for (const PlayedSfx& sound : audio->Of(SfxClipType::EnemyDie)) {
        EXPECT_GE(sound.Index, 0);
        EXPECT_LE(sound.Index, 2);
    }

    // The death: no health bar, no cone, no aim ring, no aim; the body stays and later hits
    // change nothing.
    EnemyView& dead = Enemy(0);
    EXPECT_FALSE(dead.IsAlive());
    EXPECT_FALSE(dead.ShootingRadius()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Enemy(1).ShootingRadius()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(dead.CharacterView().HealthBarView()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(dead.LineOfSightView()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(dead.IsAiming());
    const std::size_t texts_before = texts->spawned.size();
    ShootAt(dead);
    Seconds(0.5f);
    EXPECT_EQ(texts->spawned.size(), texts_before);
    EXPECT_EQ(State(0), EnemyState::Die);
}

TEST_F(EnemyDeathTest, TheLastKillRunsTheGameAtATenthForTwoSecondsThenRampsBackLinearly) {
    ShootAt(Enemy(0));
    RunUntilDead(0);
    Seconds(0.2f);
    audio->played.clear();

    ShootAt(Enemy(1));
    const std::size_t kill = RunUntilDead(1);
    Seconds(3);

    EXPECT_THAT(DeathPitches(), ::testing::ElementsAre(1.0f, 0.5f));
    // The stealth hit's sound, then the last kill's.
    const std::vector<PlayedSfx> hits = audio->Of(SfxClipType::CharacterHit);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Index, 1);
    EXPECT_EQ(hits[1].Index, 0);
    EXPECT_FLOAT_EQ(hits[1].Pitch, 1);
    EXPECT_EQ(ZeroDeltaFramesFrom(kill), 0) << "the last kill has no hit-stop";

    const double start = frames[kill].unscaled;
    float previous = 0;
    for (std::size_t i = kill; i < frames.size(); ++i) {
        const double t = frames[i].unscaled - start;
        const float scale = frames[i].scale;
        if (t < 2.0 - 1e-4) {
            EXPECT_FLOAT_EQ(scale, 0.1f) << "at " << t;
        } else if (t > 2.5 + 2 * kFrame) {
            EXPECT_FLOAT_EQ(scale, 1) << "at " << t;
        } else {
            const float linear = 0.1f + 0.9f * static_cast<float>(std::clamp((t - 2.0) / 0.5, 0.0, 1.0));
            EXPECT_NEAR(scale, linear, 0.9f * 2 * kFrame / 0.5f) << "at " << t;
            EXPECT_GE(scale, previous) << "at " << t;
        }
        previous = scale;
    }
}

TEST_F(EnemyDeathTest, AHitStopInTheSameFrameLeavesTheSlowMotionInPlace) {
    ShootAt(Enemy(0));
    ShootAt(Enemy(1));
    const std::size_t kill = RunUntilDead(1);
    ASSERT_TRUE(Dead(0));
    Seconds(1.5f);

    // One enemy's kill is ordinary, the other's the last: one frozen frame, then the slow motion.
    EXPECT_THAT(DeathPitches(), ::testing::UnorderedElementsAre(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(frames[kill + 1].delta, 0);
    EXPECT_EQ(ZeroDeltaFramesFrom(kill), 1);
    for (std::size_t i = kill + 1; i < frames.size(); ++i) {
        if (frames[i].delta > 0) {
            EXPECT_FLOAT_EQ(frames[i].scale, 0.1f) << "frame " << i - kill;
        }
    }
    EXPECT_FLOAT_EQ(timeScale->TimeScale(), 0.1f);
}

TEST_F(EnemyDeathTest, LeavingTheLevelDuringTheSlowMotionRestoresNormalSpeedForGood) {
    ShootAt(Enemy(0));
    ShootAt(Enemy(1));
    RunUntilDead(1);
    Seconds(1);
    ASSERT_FLOAT_EQ(loop.TimeScale(), 0.1f);

    EndLevel();
    EXPECT_FLOAT_EQ(loop.TimeScale(), 1);
    EXPECT_FALSE(timeScale->HasRequest(TimeScaleLayer::SlowMotion));
    // Neither the end of the two seconds nor a ramp comes back to touch the next level's speed.
    auto next = timeScale->Request(TimeScaleLayer::Pause, 0.5f);
    Seconds(4);
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.5f);
    next->Dispose();
}

}  // namespace
}  // namespace qf::enemytesting
