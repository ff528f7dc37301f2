/*
 * Checks how long a frame is held back to meet a target frame rate. The table tests ask FramePacer
 * for the wait, given a frame's start and end; the loop tests check that FrameLoop passes that
 * wait to its clock, where it becomes part of the next delta, and that a virtual clock ignores it.
 */
#include "engine/loop/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"

namespace engine::loop {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

struct PacingCase {
    const char* name;
    int target;
    nanoseconds frameTook;
    nanoseconds wait;
};

// The target frame is a second divided by the rate, rounded down to whole nanoseconds: 60 gives
// 16,666,666 and 30 gives 33,333,333. A quick frame of 4 ms therefore waits 12,666,666 ns.
const PacingCase kPacing[] = {
    {"QuickFrameWaitsOutTheRest", 60, 4ms, 16'666'666ns - 4ms},
    {"FrameHeldByVsyncWaitsNothing", 60, 16'666'666ns, 0ns},
    {"SlowFrameWaitsNothing", 60, 40ms, 0ns},
    {"ClockThatWentBackCountsAsNoTime", 30, -5ms, 33'333'333ns},
    {"NoTarget", 0, 1ms, 0ns},
    {"NegativeTargetMeansNone", -1, 1ms, 0ns},
};

class FramePacingTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacingTest, WaitsUntilOneTargetFrameHasPassed) {
    FramePacer pacer;
    pacer.SetTargetFrameRate(GetParam().target);
    const nanoseconds start = 10s;
    EXPECT_EQ(pacer.WaitAfterFrame(start, start + GetParam().frameTook), GetParam().wait);
}

INSTANTIATE_TEST_SUITE_P(Pacing, FramePacingTest, ::testing::ValuesIn(kPacing),
                         [](const auto& info) { return std::string(info.param.name); });

// Real-time-like readings the test moves, and the waits the loop asked for.
class PacedClock final : public IClock {
  public:
    nanoseconds Now() const override { return reading; }
    std::chrono::system_clock::time_point UtcNow() const override {
        return std::chrono::system_clock::time_point{} + reading;
    }
    // Moves the reading instead of sleeping, so the loop sees the time as passed and the test
    // takes no real time.
    void WaitFor(nanoseconds span) override {
        waits.push_back(span);
        reading += span;
    }

    nanoseconds reading{0};
    std::vector<nanoseconds> waits;
};

TEST(FrameLoopPacingTest, AFrameWaitsOnItsClockForTheRestOfTheTargetFrame) {
    auto clock = std::make_shared<PacedClock>();
    FrameLoop loop({clock});
    FrameLoop::CurrentGuard current(loop);
    // The frame's work takes 6 ms of the clock.
    auto work = loop.AddHandler(Phase::Render, [&clock] { clock->reading += 6ms; });

    loop.RunFrame();
    EXPECT_TRUE(clock->waits.empty()) << "no target, no wait";

    loop.SetTargetFrameRate(50);
    loop.RunFrame();
    loop.RunFrame();
    // At 50 frames a second a frame lasts 20 ms, of which the work takes 6.
    EXPECT_EQ(clock->waits, (std::vector<nanoseconds>{14ms, 14ms}));
    EXPECT_NEAR(loop.RealDeltaTime(), 0.020f, 1e-6f) << "the wait is part of the next frame's delta";

    loop.SetTargetFrameRate(0);
    loop.RunFrame();
    // A rate of 0 turns pacing off again, so the count stays at the two earlier waits.
    EXPECT_EQ(clock->waits.size(), 2u);
}

TEST(FrameLoopPacingTest, AVirtualClockNeverHoldsHeadlessFramesBack) {
    auto clock = std::make_shared<VirtualClock>(1.0 / 60);
    FrameLoop loop({clock});
    FrameLoop::CurrentGuard current(loop);
    loop.SetTargetFrameRate(60);
    loop.Run(3);
    // Had a wait moved this clock, the reading would exceed three steps.
    EXPECT_EQ(clock->Now(), 3 * clock->Step()) << "only the frames moved it";
}

}  // namespace
}  // namespace engine::loop
