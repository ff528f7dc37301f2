/*
 * Checks how TimeProvider turns clock readings into TimeData ticks: on plain updates, across
 * pauses and when the wall clock is set back. The first fixture moves a clock by hand and mostly
 * calls Update and OnApplicationPause directly, which isolates the arithmetic. The second runs a
 * virtual clock through loop, dispatcher, provider and countdowns together. Both make their
 * FrameLoop current through a guard before building the provider, which receives neither loop nor
 * clock as an argument. Ticks are collected from OnUpdate and compared field by field.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/RealClock.h"
#include "engine/loop/VirtualClock.h"
#include "engine/time/DateTimeOffset.h"
#include "game/foundation/dispatcher/Dispatcher.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "game/foundation/time/TimeProvider.h"

namespace qf {
namespace {

using namespace std::chrono_literals;
using engine::time::DateTimeOffset;
using SystemTime = std::chrono::system_clock::time_point;

// A fixed instant far past the epoch keeps the expected times repeatable and leaves room to set
// the clock back.
const SystemTime kStart = SystemTime{} + std::chrono::hours(24 * 365 * 50);

// A wall clock the test sets by hand; the monotonic reading only ever moves forward.
struct HandClock {
    SystemTime utc = kStart;
    std::chrono::nanoseconds monotonic{0};
};

class TimeProviderHandClockTest : public ::testing::Test {
  protected:
    // The clock callbacks hold their own shared pointers to the HandClock, so they read whatever
    // the test last set and do not depend on the fixture's member.
    TimeProviderHandClockTest()
        : _loop(engine::loop::FrameLoopOptions{std::make_shared<engine::loop::RealClock>(
              [clock = _clock] { return clock->monotonic; }, [clock = _clock] { return clock->utc; })}),
          _guard(_loop) {
        // Subscribing delivers nothing by itself; the tests count their ticks from zero.
        _subscription =
            _provider.OnUpdate()->Subscribe([this](const TimeData& data) { _ticks.push_back(data); });
    }

    // Normal passage of time, with both readings moving together. Tests that set the clock change
    // utc alone.
    void Advance(std::chrono::milliseconds span) {
        _clock->utc += span;
        _clock->monotonic += span;
    }

    // The order of these members matters: the loop reads the clock, the guard needs the loop, and
    // the provider is built while the guard is in place. Destruction runs in reverse, so the
    // provider goes first.
    std::shared_ptr<HandClock> _clock = std::make_shared<HandClock>();
    engine::loop::FrameLoop _loop;
    engine::loop::FrameLoop::CurrentGuard _guard;
    TimeProvider _provider;
    std::vector<TimeData> _ticks;
    engine::rx::DisposablePtr _subscription;
};

TEST_F(TimeProviderHandClockTest, TickPublishesTheWallClockSpanSinceTheLastTick) {
    EXPECT_EQ(_provider.UtcNow(), DateTimeOffset::FromTimePoint(kStart)) << "cached at construction";

    Advance(1500ms);
    _provider.Update();

    // ASSERT rather than EXPECT, since the lines below index into the vector and must not run when
    // it is empty.
    ASSERT_EQ(_ticks.size(), 1u);
    EXPECT_EQ(_ticks[0].UtcNow, DateTimeOffset::FromTimePoint(kStart + 1500ms));
    EXPECT_FLOAT_EQ(_ticks[0].UnscaledDeltaTime, 1.5f);
    EXPECT_FLOAT_EQ(_ticks[0].RealDeltaTime, 1.5f);
    EXPECT_EQ(_provider.UtcNow(), _ticks[0].UtcNow);
}

TEST_F(TimeProviderHandClockTest, ReadersWithinOneFrameSeeTheSameInstant) {
    std::vector<DateTimeOffset> reads;
    auto reader = _loop.OnUpdate()->Subscribe([&](engine::rx::Unit) {
        _provider.Update();
        reads.push_back(_provider.UtcNow());
        Advance(250ms);  // real time moves on inside the frame
        // Still the instant cached by Update, start + 1s; the extra 250 ms stay hidden until the
        // next Update.
        reads.push_back(_provider.UtcNow());
    });
    Advance(1s);
    _loop.RunFrame();

    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0], reads[1]);
    EXPECT_EQ(reads[0], DateTimeOffset::FromTimePoint(kStart + 1s));
}

TEST_F(TimeProviderHandClockTest, ClockSetBackwardsGivesNoTimeAndMeasuresOnFromTheNewReading) {
    Advance(10s);
    _provider.Update();
    // Only the wall clock moves, so the next span is -3600 seconds. It is published as 0, while
    // the cached UtcNow does take the earlier time.
    _clock->utc -= 1h;
    _provider.Update();
    // Measured from the set-back reading this is 2 seconds. Against the reading from before it,
    // the span would be -3598 and time would stand still until the clock caught up.
    _clock->utc += 2s;
    _provider.Update();

    ASSERT_EQ(_ticks.size(), 3u);
    EXPECT_EQ(_ticks[1].UnscaledDeltaTime, 0.0f);
    EXPECT_EQ(_ticks[1].RealDeltaTime, 0.0f);
    EXPECT_EQ(_ticks[1].UtcNow, DateTimeOffset::FromTimePoint(kStart + 10s - 1h))
        << "the cache follows the clock";
    EXPECT_FLOAT_EQ(_ticks[2].RealDeltaTime, 2.0f)
        << "measured from the set-back reading, not from before it";
}

TEST_F(TimeProviderHandClockTest, ClockSetBackwardsDuringAPauseGivesNoRealTimeOnResume) {
    _provider.OnApplicationPause(true);
    // The pause began at the start time, so the span at resume is -1800 seconds. The resume still
    // sends its tick, with a real delta of 0.
    _clock->utc -= 30min;
    _provider.OnApplicationPause(false);

    ASSERT_EQ(_ticks.size(), 1u);
    EXPECT_EQ(_ticks[0].RealDeltaTime, 0.0f);
}

TEST_F(TimeProviderHandClockTest, PauseTicksNothingAndResumeDeliversThePauseAsRealTimeOnly) {
    _provider.OnApplicationPause(true);
    EXPECT_TRUE(_ticks.empty());
    EXPECT_EQ(_provider.UtcNow(), DateTimeOffset::FromTimePoint(kStart));

    Advance(5min);
    // Resuming publishes a tick of its own, without an Update. The 300 seconds appear only in the
    // real delta, so scaled and unscaled consumers do not jump.
    _provider.OnApplicationPause(false);

    ASSERT_EQ(_ticks.size(), 1u);
    EXPECT_EQ(_ticks[0].DeltaTime, 0.0f);
    EXPECT_EQ(_ticks[0].UnscaledDeltaTime, 0.0f);
    EXPECT_FLOAT_EQ(_ticks[0].RealDeltaTime, 300.0f);
    EXPECT_EQ(_ticks[0].UtcNow, DateTimeOffset::FromTimePoint(kStart + 5min));

    Advance(1s);
    // The resume also moved the reference point; otherwise this span would be 301 seconds.
    _provider.Update();
    EXPECT_FLOAT_EQ(_ticks[1].UnscaledDeltaTime, 1.0f) << "the next tick measures from the resume";
}

TEST_F(TimeProviderHandClockTest, FramesRunWhilePausedAddNoUnscaledTime) {
    _provider.OnApplicationPause(true);
    Advance(2s);
    // An update during a pause still ticks, but reports its 2 seconds as real time only. It also
    // moves the reference, so the resume adds just the remaining 3 and the total is 5, not 7.
    _provider.Update();
    Advance(3s);
    _provider.OnApplicationPause(false);

    ASSERT_EQ(_ticks.size(), 2u);
    EXPECT_EQ(_ticks[0].UnscaledDeltaTime, 0.0f);
    EXPECT_FLOAT_EQ(_ticks[0].RealDeltaTime, 2.0f);
    EXPECT_FLOAT_EQ(_ticks[1].RealDeltaTime, 3.0f) << "real time is delivered once in total";
}

// The whole chain headless: virtual clock, loop, dispatcher, provider and countdowns.
class TimeProviderVirtualClockTest : public ::testing::Test {
  protected:
    // Half a second is exact in binary, so sums of frames carry no rounding error.
    static constexpr double kFrame = 0.5;

    std::shared_ptr<engine::loop::VirtualClock> _clock =
        std::make_shared<engine::loop::VirtualClock>(kFrame, kStart);
    engine::loop::FrameLoop _loop{engine::loop::FrameLoopOptions{_clock}};
    engine::loop::FrameLoop::CurrentGuard _guard{_loop};
    std::shared_ptr<TimeProvider> _provider = std::make_shared<TimeProvider>();
    std::shared_ptr<Disposer> _disposer = std::make_shared<Disposer>();
    // The tests on this fixture do not call Update or OnApplicationPause themselves; frames and
    // pauses of the loop have to reach the provider through this chain.
    Dispatcher _dispatcher{_provider, _disposer};
    CountdownTimerFactory _timers{_provider};
};

TEST_F(TimeProviderVirtualClockTest, CountdownsAcrossAFiveMinutePauseFollowTheirTimeType) {
    auto real = _timers.Create(TimeType::Real, _disposer);
    auto unscaled = _timers.Create(TimeType::Unscaled, _disposer);
    auto scaled = _timers.Create(TimeType::Scaled, _disposer);
    for (const auto& timer : {real, unscaled, scaled}) timer->StartFromNow(10.0);
    int realExpiries = 0;
    auto expiry = real->OnExpire()->Subscribe([&](engine::rx::Unit) { ++realExpiries; });

    // Two frames of 0.5 seconds make 1 second, which takes each timer from 10 to 9.
    _loop.Run(2);
    for (const auto& timer : {real, unscaled, scaled}) EXPECT_DOUBLE_EQ(timer->SecondsLeft()->Value(), 9.0);

    _loop.SetPaused(true);
    // Moves the clock without producing a tick, so nothing has expired yet. 300 seconds is far
    // more than the 9 left, and the real timer must fire once, when the pause ends.
    _clock->AdvancePausedTime(300.0);
    EXPECT_EQ(realExpiries, 0);
    _loop.SetPaused(false);

    EXPECT_EQ(realExpiries, 1) << "the real countdown expires on the resume tick";
    EXPECT_DOUBLE_EQ(unscaled->SecondsLeft()->Value(), 9.0);
    EXPECT_DOUBLE_EQ(scaled->SecondsLeft()->Value(), 9.0);

    // The next 0.5 second frame counts as 1.0 scaled second: scaled goes from 9 to 8, unscaled
    // only to 8.5.
    _loop.SetTimeScale(2.0f);
    _loop.RunFrame();
    EXPECT_DOUBLE_EQ(unscaled->SecondsLeft()->Value(), 8.5);
    EXPECT_DOUBLE_EQ(scaled->SecondsLeft()->Value(), 8.0) << "scaled time follows the time scale";
}

TEST_F(TimeProviderVirtualClockTest, HeadlessRunAdvancesEveryClockByOneStepPerFrame) {
    std::vector<TimeData> ticks;
    auto subscription =
        _provider->OnUpdate()->Subscribe([&](const TimeData& data) { ticks.push_back(data); });
    _loop.Run(3);

    ASSERT_EQ(ticks.size(), 3u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // The first tick already lies one step past the start, hence i + 1: the third tick, i = 2,
        // is at start + 1.5 seconds.
        EXPECT_EQ(ticks[i].UtcNow,
                  DateTimeOffset::FromTimePoint(kStart) +
                      engine::time::TimeSpan::FromSeconds(kFrame * static_cast<double>(i + 1)));
        EXPECT_FLOAT_EQ(ticks[i].DeltaTime, 0.5f);
        EXPECT_FLOAT_EQ(ticks[i].UnscaledDeltaTime, 0.5f);
        EXPECT_FLOAT_EQ(ticks[i].RealDeltaTime, 0.5f);
        EXPECT_FLOAT_EQ(ticks[i].RealtimeSinceStartup, 0.5f * static_cast<float>(i + 1));
    }
}

}  // namespace
}  // namespace qf
