/*
 * Checks how overlapping time scale requests combine into the one factor a frame loop runs at. The
 * tests keep the handles that Request returns, change or dispose them in a chosen order, and read
 * the result back from the loop. The scale reaches the loop as soon as a request starts, changes
 * or ends, so most tests run no frame at all. The last test does run frames, to see the scale
 * arrive in the loop's delta time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "game/foundation/time/TimeScaleService.h"

namespace qf {
namespace {

class TimeScaleServiceTest : public ::testing::Test {
  protected:
    // Declared before the service, which is built with a reference to it and is destroyed first.
    engine::loop::FrameLoop loop{
        engine::loop::FrameLoopOptions{std::make_shared<engine::loop::VirtualClock>(0.1)}};
    std::shared_ptr<TimeScaleService> service = std::make_shared<TimeScaleService>(loop);
};

TEST_F(TimeScaleServiceTest, LiveRequestsMultiplyIntoTheLoop) {
    EXPECT_FLOAT_EQ(service->TimeScale(), 1.0f);
    auto slow = service->Request(TimeScaleLayer::SlowMotion, 0.1f);
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.1f);
    // Factors multiply, so a single zero freezes the loop: 0.1 * 0 = 0.
    auto hitStop = service->Request(TimeScaleLayer::HitStop, 0);
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.0f);
    EXPECT_TRUE(service->HasRequest(TimeScaleLayer::HitStop));

    // The frozen frame ends and the slow motion is still there.
    hitStop->Dispose();
    // A product of 0 cannot be divided back to 0.1, so this holds only if the remaining factors
    // are multiplied afresh.
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.1f);
    EXPECT_FALSE(service->HasRequest(TimeScaleLayer::HitStop));

    // A pause during the ramp back holds the game; resuming lands on the ramp's value.
    auto pause = service->Request(TimeScaleLayer::Pause, 0);
    // The new factor is kept while the pause hides it: 0.55 * 0 is still 0, and 0.55 shows once
    // the pause ends.
    slow->SetScale(0.55f);
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.0f);
    pause->Dispose();
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.55f);

    slow->Dispose();
    // Disposing a handle twice is harmless, and with no request left the scale is 1.
    slow->Dispose();
    EXPECT_FLOAT_EQ(loop.TimeScale(), 1.0f);
}

TEST_F(TimeScaleServiceTest, TwoRequestsOfOneKindEndSeparately) {
    auto first = service->Request(TimeScaleLayer::HitStop, 0);
    // Requests of the same layer are tracked one by one, so ending the first must not lift the
    // freeze the second still holds.
    auto second = service->Request(TimeScaleLayer::HitStop, 0);
    first->Dispose();
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.0f);
    second->Dispose();
    EXPECT_FLOAT_EQ(loop.TimeScale(), 1.0f);
}

TEST_F(TimeScaleServiceTest, ResetEndsEveryRequestForGood) {
    auto slow = service->Request(TimeScaleLayer::SlowMotion, 0.1f);
    auto pause = service->Request(TimeScaleLayer::Pause, 0);
    service->Reset();
    EXPECT_FLOAT_EQ(loop.TimeScale(), 1.0f);
    EXPECT_TRUE(slow->IsDisposed());

    // A request of the previous level that its holder ends late or changes must not touch the
    // next level's speed.
    auto next = service->Request(TimeScaleLayer::SlowMotion, 0.5f);
    // Were this handle still live, the loop would now run at 0.2 * 0.5 = 0.1 instead of 0.5.
    slow->SetScale(0.2f);
    slow->Dispose();
    pause->Dispose();
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.5f);
}

TEST_F(TimeScaleServiceTest, DisposingTheOwnerRestoresNormalSpeed) {
    auto slow = service->Request(TimeScaleLayer::SlowMotion, 0.1f);
    // The handle is still held and undisposed here; ending the service alone has to bring the loop
    // back to 1.
    service->Dispose();
    EXPECT_FLOAT_EQ(loop.TimeScale(), 1.0f);
}

TEST_F(TimeScaleServiceTest, RefusesFactorsTheLoopCannotRun) {
    // Negative, infinite and NaN factors are refused, while zero stays valid because pauses and
    // hit stops use it.
    for (float bad : {-0.5f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        EXPECT_THROW(service->Request(TimeScaleLayer::SlowMotion, bad), std::invalid_argument) << bad;
    }
    auto slow = service->Request(TimeScaleLayer::SlowMotion, 0.1f);
    // A refused change throws and leaves the earlier factor of 0.1 in force.
    EXPECT_THROW(slow->SetScale(-1), std::invalid_argument);
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.1f);
}

TEST(TimeScaleServiceCurrentLoopTest, WritesIntoTheCurrentLoop) {
    engine::loop::FrameLoop loop{
        engine::loop::FrameLoopOptions{std::make_shared<engine::loop::VirtualClock>(0.1)}};
    // Has to come before the service, which is given no loop here and relies on the current one.
    engine::loop::FrameLoop::CurrentGuard guard(loop);
    auto service = std::make_shared<TimeScaleService>();
    auto pause = service->Request(TimeScaleLayer::Pause, 0);
    EXPECT_FLOAT_EQ(loop.TimeScale(), 0.0f);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(loop.DeltaTime(), 0.0f);
    pause->Dispose();
    // Delta time is worked out per frame, so another frame must run before the clock's 0.1 s step
    // shows again.
    loop.RunFrame();
    EXPECT_NEAR(loop.DeltaTime(), 0.1f, 1e-6f);
}

}  // namespace
}  // namespace qf
