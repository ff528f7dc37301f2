/*
 * Checks two probes, the start-up time report and the heap reading. The time cases feed
 * LoadingTimeService a clock they move by hand and read the reported seconds back from
 * RecordingAnalytics. Setup has to precede SetLoaded, and the report is made once per process, so
 * the fixture resets that static flag around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/foundation/probes/LoadingTimeService.h"
#include "game/foundation/probes/RamUsageProvider.h"
#include "tests/game/foundation/FoundationTestDoubles.h"

namespace qf {
namespace {

class RecordingAnalytics : public IAnalyticsService {
  public:
    void StartUpLoadingTime(float seconds) override { Reports.push_back(seconds); }
    // The probe reports the start-up time and nothing else.
    void TrackSessionStart() override { ADD_FAILURE() << "TrackSessionStart"; }
    void TrackAdWatched(AdPlacement, AdType) override { ADD_FAILURE() << "TrackAdWatched"; }
    void TrackAdRevenue(const AdRevenueDto&) override { ADD_FAILURE() << "TrackAdRevenue"; }
    void TrackTransaction(const TransactionData&) override { ADD_FAILURE() << "TrackTransaction"; }
    void TrackUiPopupInteraction(const std::string&, UiInteractionType) override {
        ADD_FAILURE() << "TrackUiPopupInteraction";
    }
    // One entry per report, in seconds, so the size is also the number of reports.
    std::vector<float> Reports;
};

class LoadingTimeServiceTest : public ::testing::Test {
  protected:
    // Every test is a fresh process as far as the once-per-process flag goes.
    void SetUp() override { LoadingTimeService::ResetWasTrackedForTests(); }
    // Resets again so that a report made here does not silence a service used by a later test.
    void TearDown() override { LoadingTimeService::ResetWasTrackedForTests(); }

    float _now = 0.0f;
    std::shared_ptr<doubles::RecordingLogger> _logger = std::make_shared<doubles::RecordingLogger>();
    std::shared_ptr<RecordingAnalytics> _analytics = std::make_shared<RecordingAnalytics>();
    // The clock reads _now through this at each call, so assigning _now moves the service's time.
    // Declared after _now, which is therefore initialised before the service can ask for it.
    LoadingTimeService _service{[this] { return _now; }};
};

TEST_F(LoadingTimeServiceTest, TheConsentPanelTimeIsLeftOut) {
    struct Case {
        bool withConsent;
        float pauseAt, unPauseAt, loadedAt;
        // The load time less the pause: 9 - (5 - 2) = 6, and 12.5 - (12 - 0) = 0.5.
        float reported;
    };
    const Case cases[] = {
        {false, 0.0f, 0.0f, 7.5f, 7.5f},
        {true, 2.0f, 5.0f, 9.0f, 6.0f},
        {true, 0.0f, 12.0f, 12.5f, 0.5f},
    };
    for (const auto& c : cases) {
        // A new service instance is not enough, since the flag is shared by the class; without
        // this reset just the first row would report.
        LoadingTimeService::ResetWasTrackedForTests();
        auto analytics = std::make_shared<RecordingAnalytics>();
        float now = 0.0f;
        LoadingTimeService service([&now] { return now; });
        service.Setup(_logger, analytics);
        if (c.withConsent) {
            now = c.pauseAt;
            service.Pause();
            now = c.unPauseAt;
            service.UnPause();
        }
        now = c.loadedAt;
        service.SetLoaded();
        // Exact comparison of floats works because the times are multiples of 0.5, which binary
        // floats hold exactly.
        EXPECT_EQ(analytics->Reports, (std::vector<float>{c.reported})) << "loaded at " << c.loadedAt;
    }
}

TEST_F(LoadingTimeServiceTest, ReportsOncePerProcessAlsoAfterASavegameReplacement) {
    _service.Setup(_logger, _analytics);
    _now = 3.0f;
    _service.SetLoaded();
    _now = 4.0f;
    _service.SetLoaded();
    EXPECT_EQ(_analytics->Reports, (std::vector<float>{3.0f}));
    EXPECT_TRUE(LoadingTimeService::WasTracked());

    // The rebuilt savegame context injects the service again with its new analytics service.
    auto rebuilt = std::make_shared<RecordingAnalytics>();
    _service.Setup(_logger, rebuilt);
    _service.SetLoaded();
    EXPECT_TRUE(rebuilt->Reports.empty());

    // The flag is the class's, not the instance's.
    LoadingTimeService other([] { return 1.0f; });
    other.Setup(_logger, rebuilt);
    other.SetLoaded();
    EXPECT_TRUE(rebuilt->Reports.empty());
}

TEST_F(LoadingTimeServiceTest, SetupTagsTheLoggerAndMustComeBeforeTheReport) {
    EXPECT_THROW(_service.SetLoaded(), std::logic_error);
    // The failed call must leave the flag unset, or the valid report below would be swallowed.
    EXPECT_FALSE(LoadingTimeService::WasTracked()) << "a failed report may be made later";
    _service.Setup(_logger, _analytics);
    EXPECT_EQ(_logger->Tag(), "LoadingTimeService");
    _service.SetLoaded();
    EXPECT_EQ(_analytics->Reports.size(), 1u);
}

TEST_F(LoadingTimeServiceTest, TheDefaultClockIsTheFrameLoopsRealTime) {
    engine::loop::FrameLoop loop({std::make_shared<engine::loop::VirtualClock>(0.25)});
    // Makes loop the current one before the service is built, because a service without a clock
    // argument takes its time from there. Declared after loop, so it is undone before loop is
    // destroyed.
    engine::loop::FrameLoop::CurrentGuard current(loop);
    LoadingTimeService service;
    service.Setup(_logger, _analytics);
    loop.Run(6);
    service.SetLoaded();
    ASSERT_EQ(_analytics->Reports.size(), 1u);
    EXPECT_FLOAT_EQ(_analytics->Reports[0], static_cast<float>(loop.RealtimeSinceStartup()));
    // The comparison above would also hold if both times were zero; this shows that time really
    // moved.
    EXPECT_GT(_analytics->Reports[0], 0.0f);
}

TEST(RamUsageProviderTest, FollowsTheHeap) {
    RamUsageProvider provider;
    const int before = provider.GetRamUsageMb();
    EXPECT_GE(before, 0);
    {
        auto block = std::make_unique<char[]>(64'000'000);
        std::memset(block.get(), 1, 64'000'000);
        // 64,000,000 bytes are 64 decimal megabytes but about 61 binary ones, so a bound of 63
        // requires decimal units and leaves one megabyte for rounding.
        EXPECT_GE(provider.GetRamUsageMb() - before, 63);
    }
    // The block is freed by now. The reading must fall back, with some slack for other heap use.
    EXPECT_LT(provider.GetRamUsageMb() - before, 10);
}

}  // namespace
}  // namespace qf
