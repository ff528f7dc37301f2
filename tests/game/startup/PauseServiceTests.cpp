/*
 * Checks that pausing works as one request among several on the game's time scale, and that it
 * stops game time but not unscaled time. The first test plays short scripts of pauses, slow motion
 * and resets against a new service and compares the loop's final scale and the paused state. The
 * second runs real frames and reads their delta times. All of it shares one frame loop on a
 * virtual clock, so each script must leave the loop's scale as it found it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "game/foundation/time/TimeScaleService.h"
#include "game/startup/pause/PauseService.h"

namespace qf {
namespace {

class PauseServiceTest : public ::testing::Test {
  protected:
    // The order of these members matters, as each is built from one above it: the loop takes the
    // clock, the guard and the time scale service take the loop, and the pause takes the service.
    std::shared_ptr<engine::loop::VirtualClock> clock = std::make_shared<engine::loop::VirtualClock>(0.1);
    engine::loop::FrameLoop loop{engine::loop::FrameLoopOptions{clock}};
    engine::loop::FrameLoop::CurrentGuard guard{loop};
    std::shared_ptr<TimeScaleService> timeScale = std::make_shared<TimeScaleService>(loop);
    PauseService pause{timeScale};
};

TEST_F(PauseServiceTest, APauseStacksOverTheOtherSpeedRequestsAndLeavesThemAsTheyWere) {
    enum class Step { Pause, Unpause, SlowDown, EndSlowDown, ResetTime };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        float expectedScale;
        bool expectedPaused;
    };
    // Pauses are not counted, so two of them end with one unpause. A pause hides slower speeds
    // without removing them: slow motion at 0.5 reads 0 while paused and 0.5 again afterwards,
    // unless it was ended in between.
    const Case cases[] = {
        {"pause stops time", {Step::Pause}, 0.0f, true},
        {"pause twice, unpause once", {Step::Pause, Step::Pause, Step::Unpause}, 1.0f, false},
        {"a slowed game stays slowed", {Step::SlowDown, Step::Pause, Step::Unpause}, 0.5f, false},
        {"unpause while running changes nothing", {Step::SlowDown, Step::Unpause}, 0.5f, false},
        {"a slow motion started while paused waits for the unpause",
         {Step::Pause, Step::SlowDown},
         0.0f,
         true},
        {"a slow motion that ended while paused is gone after it",
         {Step::SlowDown, Step::Pause, Step::EndSlowDown, Step::Unpause},
         1.0f,
         false},
        {"a reset of the time scale ends the pause", {Step::Pause, Step::ResetTime}, 1.0f, false},
        {"a pause after a reset pauses again", {Step::Pause, Step::ResetTime, Step::Pause}, 0.0f, true},
        {"an unpause after a reset ends the next pause nowhere",
         {Step::Pause, Step::ResetTime, Step::Unpause, Step::Pause},
         0.0f,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service and pause for each case keep requests from leaking into the next one; only
        // the loop is shared.
        auto service = std::make_shared<TimeScaleService>(loop);
        PauseService paused(service);
        // The request is kept here so that EndSlowDown can dispose of it, which means a script
        // must have SlowDown before EndSlowDown.
        std::shared_ptr<ITimeScaleRequest> slowDown;
        for (auto step : c.steps) {
            switch (step) {
                case Step::Pause:
                    paused.Pause();
                    break;
                case Step::Unpause:
                    paused.Unpause();
                    break;
                case Step::SlowDown:
                    slowDown = service->Request(TimeScaleLayer::SlowMotion, 0.5f);
                    break;
                case Step::EndSlowDown:
                    slowDown->Dispose();
                    break;
                case Step::ResetTime:
                    // A reset drops the pause's request as well, so the pause has to notice that
                    // it no longer holds one: IsPaused turns false and a later Pause must ask
                    // anew.
                    service->Reset();
                    break;
            }
        }
        EXPECT_FLOAT_EQ(loop.TimeScale(), c.expectedScale);
        EXPECT_EQ(paused.IsPaused(), c.expectedPaused);
        // Puts the shared loop back to normal speed, since several cases end paused or slowed.
        service->Reset();
    }
}

TEST_F(PauseServiceTest, GameTimeStandsStillWhileUnscaledTimeGoesOn) {
    loop.RunFrame();
    pause.Pause();
    // The scale is applied when a frame's delta is worked out, so a frame has to run after Pause
    // before there is anything to read.
    loop.RunFrame();
    EXPECT_FLOAT_EQ(loop.DeltaTime(), 0.0f);
    EXPECT_GT(loop.UnscaledDeltaTime(), 0.0f);
    pause.Unpause();
    loop.RunFrame();
    EXPECT_FLOAT_EQ(loop.DeltaTime(), loop.UnscaledDeltaTime());
}

}  // namespace
}  // namespace qf
