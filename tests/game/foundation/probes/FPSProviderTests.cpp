/*
 * Feeds frame times to FPSProvider and checks the minimum, maximum, average and current rates it
 * derives. Most tests push ticks through a fake time provider; the last one runs the real
 * TimeProvider on a virtual clock. Initialize must come before the ticks, since the provider
 * learns of frames through the update stream. Rates are whole numbers kept in a ring of
 * KBufferFrames samples, where 0 marks an empty slot.
 */
#include "game/foundation/probes/FPSProvider.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/rx/Subject.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/TimeProvider.h"

namespace qf {
namespace {

class FakeTimeProvider : public ITimeProvider {
  public:
    float DeltaTime() const override { return 0.0f; }
    float UnscaledDeltaTime() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    engine::time::DateTimeOffset UtcNow() const override { return {}; }
    engine::rx::Observable<TimeData> OnUpdate() const override { return Ticks; }

    // A frame of play: every delta the same.
    void Tick(float seconds) { Tick(seconds, seconds); }
    // Real and unscaled time can be set apart to build a resume tick, where real time has passed
    // but play has not.
    void Tick(float real, float unscaled) {
        TimeData data;
        data.RealDeltaTime = real;
        data.UnscaledDeltaTime = unscaled;
        data.DeltaTime = unscaled;
        Ticks->OnNext(data);
    }

    std::shared_ptr<engine::rx::Subject<TimeData>> Ticks = std::make_shared<engine::rx::Subject<TimeData>>();
};

class FPSProviderTest : public ::testing::Test {
  protected:
    FPSProviderTest() { _provider.Initialize(); }

    void ExpectStatistics(int min, int max, int average) const {
        EXPECT_EQ(_provider.MinFps(), min);
        EXPECT_EQ(_provider.MaxFps(), max);
        EXPECT_EQ(_provider.AverageFps(), average);
    }

    // Members are built in declaration order, so the clock and the scope must stand above the
    // provider that takes them.
    std::shared_ptr<FakeTimeProvider> _time = std::make_shared<FakeTimeProvider>();
    std::shared_ptr<Disposer> _disposer = std::make_shared<Disposer>();
    FPSProvider _provider{_time, _disposer};
};

TEST_F(FPSProviderTest, EverythingIsZeroBeforeTheFirstFrame) {
    ExpectStatistics(0, 0, 0);
    EXPECT_EQ(_provider.CurrentFps()->Value(), 0);
}

TEST_F(FPSProviderTest, TenFramesAtFiftyLeaveTheEmptySlotsOut) {
    std::vector<int> heard;
    auto subscription = _provider.CurrentFps()->Subscribe([&](const int& fps) { heard.push_back(fps); });
    for (int i = 0; i < 10; ++i) _time->Tick(0.02f);
    ExpectStatistics(50, 50, 50);
    EXPECT_EQ(_provider.CurrentFps()->Value(), 50);
    // Subscribing delivers the current 0 at once. The first tick gives 1 / 0.02 = 50, and the nine
    // after it leave the value unchanged, so they are not announced.
    EXPECT_EQ(heard, (std::vector<int>{0, 50}));
    subscription->Dispose();
}

TEST(FPSProviderStatisticsTest, RatesAndTheAverageRoundHalvesToEven) {
    struct Case {
        std::initializer_list<float> deltas;
        int min, max, average, current;
    };
    // Halves go to the even neighbour: 1.5 becomes 2, 2.5 also becomes 2, and 3.5 becomes 4. In
    // the last row the mean is (100 + 2147483647) / 2 = 1073741873.5, which rounds to 1073741874;
    // adding the samples as 32-bit ints would overflow.
    const Case cases[] = {
        {{1.0f / 30, 1.0f / 60, 1.0f / 60}, 30, 60, 50, 60},
        {{1.0f, 0.5f}, 1, 2, 2, 2},       // mean 1.5
        {{0.5f, 1.0f / 3}, 2, 3, 2, 3},   // mean 2.5
        {{1.0f / 3, 0.25f}, 3, 4, 4, 4},  // mean 3.5
        {{0.02f, 2.0f}, 50, 50, 50, 0},   // a 2 s hitch rates 0.5, which rounds to an empty 0
        // A near-zero delta saturates instead of overflowing, and the sum of samples does not wrap.
        {{0.01f, 1e-12f}, 100, INT_MAX, 1073741874, INT_MAX},
    };
    for (const auto& c : cases) {
        auto time = std::make_shared<FakeTimeProvider>();
        FPSProvider provider(time, std::make_shared<Disposer>());
        provider.Initialize();
        for (float delta : c.deltas) time->Tick(delta);
        EXPECT_EQ(provider.MinFps(), c.min)
            << "case with " << c.deltas.size() << " deltas, first " << *c.deltas.begin();
        EXPECT_EQ(provider.MaxFps(), c.max) << "first " << *c.deltas.begin();
        EXPECT_EQ(provider.AverageFps(), c.average) << "first " << *c.deltas.begin();
        EXPECT_EQ(provider.CurrentFps()->Value(), c.current) << "first " << *c.deltas.begin();
    }
}

TEST_F(FPSProviderTest, TheSampleAfterAFullRingOverwritesTheFirstSlot) {
    _time->Tick(0.05f);
    // One sample of 20 and the rest at 10 fill the ring exactly. With n slots the mean is 10 + 10
    // / n, which rounds to 10 once n is at least 20.
    for (int i = 1; i < FPSProvider::KBufferFrames; ++i) _time->Tick(0.1f);
    ExpectStatistics(10, 20, 10);

    // The maximum falls to 10 only if this sample replaces the lone 20.
    _time->Tick(0.1f);
    ExpectStatistics(10, 10, 10);
}

TEST_F(FPSProviderTest, TicksWithoutARateOrWithoutPlayAreSkipped) {
    // With four samples of 50 in place, a wrongly counted tick would show: 0.5 s would rate 2 and
    // 0.25 s would rate 4.
    for (int i = 0; i < 4; ++i) _time->Tick(0.02f);
    struct Case {
        float real;
        float unscaled;
    };
    const Case cases[] = {
        {0.0f, 0.0f},  {-0.1f, -0.1f}, {0.0f, 0.02f}, {std::numeric_limits<float>::quiet_NaN(), 0.02f},
        {0.5f, 0.0f},  // the resume tick after half a second away
        {0.25f, 0.0f},
    };
    for (const auto& c : cases) {
        _time->Tick(c.real, c.unscaled);
        ExpectStatistics(50, 50, 50);
        EXPECT_EQ(_provider.CurrentFps()->Value(), 50) << c.real << " / " << c.unscaled;
    }
}

TEST_F(FPSProviderTest, TheOwnerScopeEndsTheSubscription) {
    _time->Tick(0.02f);
    _disposer->Dispose();
    // If still heard, this tick would pull the minimum down to 10. The figures gathered before
    // disposal stay readable.
    _time->Tick(0.1f);
    ExpectStatistics(50, 50, 50);
}

TEST(FPSProviderOnTheGameClockTest, AShortPauseDoesNotCountAsASlowFrame) {
    engine::loop::FrameLoop loop({std::make_shared<engine::loop::VirtualClock>(0.02)});
    engine::loop::FrameLoop::CurrentGuard current(loop);
    auto time = std::make_shared<TimeProvider>();
    FPSProvider provider(time, std::make_shared<Disposer>());
    provider.Initialize();
    auto& clock = static_cast<engine::loop::VirtualClock&>(loop.Clock());

    for (int i = 0; i < 5; ++i) {
        loop.RunFrame();
        time->Update();
    }
    time->OnApplicationPause(true);
    // Were the pause counted, the next frame would last at least 0.5 s and rate 2 or less, which
    // the minimum would reveal.
    clock.AdvancePausedTime(0.5);
    time->OnApplicationPause(false);
    loop.RunFrame();
    time->Update();

    EXPECT_EQ(provider.MinFps(), 50);
    EXPECT_EQ(provider.MaxFps(), 50);
    EXPECT_EQ(provider.CurrentFps()->Value(), 50);
}

}  // namespace
}  // namespace qf
