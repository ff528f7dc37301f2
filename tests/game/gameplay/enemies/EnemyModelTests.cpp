#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "game/foundation/time/TimeScaleService.h"
#include "game/gameplay/enemies/EnemyModel.h"
#include "tests/game/gameplay/enemies/EnemyTestDoubles.h"

namespace qf {
namespace {

using enemytesting::FakePlayerModel;

// The frame loop's clock, headless: frames of a quarter second, so intervals add up exactly.
class EnemyModelTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 0.25;

    std::shared_ptr<EnemyModel> MakeModel(float lifeAmount = 3, float rateOfFire = 1) {
        return std::make_shared<EnemyModel>(
            std::make_shared<EnemyConfig>(enemytesting::ConfigFields(lifeAmount, rateOfFire)), player);
    }

    // Frames until the model grants a shot again; -1 when none within the limit.
    int FramesUntilShot(EnemyModel& model, int limit = 400) {
        for (int frame = 1; frame <= limit; ++frame) {
            loop.RunFrame();
            if (model.TryShoot()) return frame;
        }
        return -1;
    }

    std::shared_ptr<engine::loop::VirtualClock> clock = std::make_shared<engine::loop::VirtualClock>(kFrame);
    engine::loop::FrameLoop loop{engine::loop::FrameLoopOptions{clock}};
    engine::loop::FrameLoop::CurrentGuard guard{loop};
    std::shared_ptr<FakePlayerModel> player = std::make_shared<FakePlayerModel>();
    std::shared_ptr<TimeScaleService> timeScale = std::make_shared<TimeScaleService>(loop);
};

TEST_F(EnemyModelTest, TheFirstShotIsFreeAndEachGrantedShotRestartsTheInterval) {
    auto model = MakeModel(3, 1);
    loop.RunFrame();
    EXPECT_TRUE(model->TryShoot());
    EXPECT_FALSE(model->TryShoot());
    // Exactly one interval later (four frames of 0.25 s) the gate opens, not a frame sooner.
    EXPECT_EQ(FramesUntilShot(*model), 4);
    EXPECT_EQ(FramesUntilShot(*model), 4);
}

TEST_F(EnemyModelTest, TheGateCountsUnscaledGameTime) {
    struct Case {
        const char* name;
        float scale;
    };
    // Slow motion and the pause panel change nothing about how often an enemy may shoot.
    for (const Case& c : {Case{"normal", 1.0f}, Case{"slow motion", 0.1f}, Case{"paused", 0.0f}}) {
        auto model = MakeModel(3, 1);
        auto request = timeScale->Request(TimeScaleLayer::SlowMotion, c.scale);
        loop.RunFrame();
        ASSERT_TRUE(model->TryShoot()) << c.name;
        EXPECT_EQ(FramesUntilShot(*model), 4) << c.name;
        request->Dispose();
    }
}

TEST_F(EnemyModelTest, TimeAwayFromTheGameGrantsNoShot) {
    auto model = MakeModel(3, 1);
    loop.RunFrame();
    ASSERT_TRUE(model->TryShoot());
    loop.RunFrame();
    // Half a minute in the background: the wall clock has moved on, the game's time has not.
    loop.SetPaused(true);
    clock->AdvancePausedTime(30);
    loop.SetPaused(false);
    loop.RunFrame();
    EXPECT_FALSE(model->TryShoot());
    EXPECT_EQ(FramesUntilShot(*model), 2);
}

TEST_F(EnemyModelTest, HitsTakeThePlayersDamageAndStopAtZero) {
    struct Case {
        const char* name;
        float life;
        bool stealth;
        float dealt;
        float left;
    };
    player->damage = 1;
    player->stealthDamage = 3;
    const Case cases[] = {
        {"normal", 3, false, 1, 2},
        {"stealth", 5, true, 3, 2},
        // The full damage is reported, also when less life was left.
        {"overkill", 2, true, 3, 0},
        {"exact", 1, false, 1, 0},
    };
    for (const Case& c : cases) {
        auto model = MakeModel(c.life);
        std::vector<float> seen;
        auto subscription = model->Life()->Subscribe([&seen](const float& life) { seen.push_back(life); });
        EXPECT_FLOAT_EQ(model->Hit(c.stealth), c.dealt) << c.name;
        EXPECT_FLOAT_EQ(model->Life()->Value(), c.left) << c.name;
        EXPECT_EQ(seen, (std::vector<float>{c.life, c.left})) << c.name;
        EXPECT_EQ(model->IsDead(), c.left <= 0) << c.name;
        EXPECT_FLOAT_EQ(model->MaxLife(), c.life) << c.name;
        subscription->Dispose();
    }
}

TEST_F(EnemyModelTest, ADeadEnemyTakesNoMoreDamage) {
    auto model = MakeModel(1);
    model->Hit(false);
    ASSERT_TRUE(model->IsDead());
    EXPECT_FLOAT_EQ(model->Hit(true), 0);
    EXPECT_FLOAT_EQ(model->Life()->Value(), 0);
}

}  // namespace
}  // namespace qf
