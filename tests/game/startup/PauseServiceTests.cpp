#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "game/startup/pause/PauseService.h"

namespace qf {
namespace {

class PauseServiceTest : public ::testing::Test {
  protected:
    std::shared_ptr<engine::loop::VirtualClock> clock = std::make_shared<engine::loop::VirtualClock>(0.1);
    engine::loop::FrameLoop loop{engine::loop::FrameLoopOptions{clock}};
    engine::loop::FrameLoop::CurrentGuard guard{loop};
    PauseService pause;
};

TEST_F(PauseServiceTest, UnpauseBringsBackTheScaleInForceBeforeTheFirstPause) {
    enum class Step { Pause, Unpause, SetHalf, SetDouble };
    struct Case {
        const char* name;
        float initial;
        std::vector<Step> steps;
        float expectedScale;
        bool expectedPaused;
    };
    const Case cases[] = {
        {"pause stops time", 1.0f, {Step::Pause}, 0.0f, true},
        {"pause twice, unpause once", 1.0f, {Step::Pause, Step::Pause, Step::Unpause}, 1.0f, false},
        {"a slowed game stays slowed", 0.5f, {Step::Pause, Step::Unpause}, 0.5f, false},
        {"unpause while running changes nothing", 0.5f, {Step::Unpause}, 0.5f, false},
        {"a scale set while paused is overwritten",
         1.0f,
         {Step::Pause, Step::SetDouble, Step::Unpause},
         1.0f,
         false},
        {"a second pause keeps the first remembered scale",
         0.5f,
         {Step::Pause, Step::SetDouble, Step::Pause, Step::Unpause},
         0.5f,
         false},
        {"a new pause remembers the new scale",
         1.0f,
         {Step::Pause, Step::Unpause, Step::SetHalf, Step::Pause, Step::Unpause},
         0.5f,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PauseService service;
        loop.SetTimeScale(c.initial);
        for (auto step : c.steps) {
            switch (step) {
                case Step::Pause:
                    service.Pause();
                    break;
                case Step::Unpause:
                    service.Unpause();
                    break;
                case Step::SetHalf:
                    loop.SetTimeScale(0.5f);
                    break;
                case Step::SetDouble:
                    loop.SetTimeScale(2.0f);
                    break;
            }
        }
        EXPECT_FLOAT_EQ(loop.TimeScale(), c.expectedScale);
        EXPECT_EQ(service.IsPaused(), c.expectedPaused);
    }
}

TEST_F(PauseServiceTest, GameTimeStandsStillWhileUnscaledTimeGoesOn) {
    loop.RunFrame();
    pause.Pause();
    loop.RunFrame();
    EXPECT_FLOAT_EQ(loop.DeltaTime(), 0.0f);
    EXPECT_GT(loop.UnscaledDeltaTime(), 0.0f);
    pause.Unpause();
    loop.RunFrame();
    EXPECT_FLOAT_EQ(loop.DeltaTime(), loop.UnscaledDeltaTime());
}

}  // namespace
}  // namespace qf
