/*
 * Checks a local attribution service that answers from memory or a script and journals the calls
 * made to it. Identifiers arrive after a settable number of frames, so tests step the scheduler
 * between a request and its result. Events and revenue are recorded even before Start or while
 * disabled, together with the state and session parameters of that moment. The journal, read
 * through Calls() or from the folder's file, is the main evidence.
 */
#include <gtest/gtest.h>

#include "engine/device/Console.h"
#include "engine/services/FakeAttribution.h"
#include "engine/services/LocalAttribution.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::SchedulerFixture;
using testing::TemporaryFolder;

// Serves as the assigned device id as it stands, and as the advertising id once dashes split it
// into groups of 8, 4, 4, 4 and 12 digits.
constexpr const char* DeviceId = "00112233445566778899aabbccddeeff";

class LocalAttributionTest : public SchedulerFixture {
  protected:
    FakeAttribution attribution{DeviceId};
};

TEST_F(LocalAttributionTest, TheDeviceIdIsAssignedOnlyAfterStartAndItsLatency) {
    // The two frames count from Start, not from construction: the id is missing after the first
    // and present after the second.
    attribution.SetLatencyFrames(2);
    EXPECT_EQ(attribution.Adid(), std::nullopt);
    attribution.Start({});
    Frames(1);
    EXPECT_EQ(attribution.Adid(), std::nullopt);
    Frames(1);
    EXPECT_EQ(attribution.Adid(), DeviceId);

    FakeAttribution scripted;
    // A scripted id with no latency set is readable straight after Start, without a frame passing.
    scripted.SetAdid("scripted-adid");
    scripted.Start({});
    EXPECT_EQ(scripted.Adid(), "scripted-adid");
}

TEST_F(LocalAttributionTest, TheAdvertisingIdArrivesThroughTheCallback) {
    attribution.SetLatencyFrames(1);
    std::vector<std::string> delivered;
    // Needs no Start. The callback runs from the scheduler on a later frame, so delivered is still
    // empty when the request returns, and request and delivery are journaled separately.
    attribution.RequestGoogleAdId([&](const std::string& id) { delivered.push_back(id); });
    EXPECT_TRUE(delivered.empty());
    Frames(1);
    EXPECT_EQ(delivered, std::vector<std::string>{"00112233-4455-6677-8899-aabbccddeeff"});
    EXPECT_EQ(attribution.Calls().Calls(),
              (std::vector<std::string>{"GetGoogleAdId", "GoogleAdIdDelivered"}));
}

TEST_F(LocalAttributionTest, NoCallbackRunsAfterTheServiceIsGone) {
    bool called = false;
    {
        // The service is destroyed while its callback is still waiting for the next frame. The
        // frames run afterwards must drop that callback, since an owner may be gone along with the
        // service.
        FakeAttribution shortLived;
        shortLived.SetLatencyFrames(1);
        shortLived.RequestGoogleAdId([&](const std::string&) { called = true; });
    }
    Frames(2);
    EXPECT_FALSE(called);
}

TEST_F(LocalAttributionTest, StartRecordsTheConfigurationAndRoutesTheSdkLog) {
    struct Case {
        const char* name;
        AttributionLogLevel level;
        bool allowSuppress;
        bool delegate;
        const char* effective;
        bool consoleLine;
    };
    // Suppress takes effect only when the configuration allows it. Otherwise the level is raised
    // to Assert and the line still reaches the console, as the last row shows. A delegate replaces
    // the console instead of adding to it.
    const Case cases[] = {
        {"delegate takes the line", AttributionLogLevel::Verbose, false, true, "Verbose", false},
        {"console without delegate", AttributionLogLevel::Info, false, false, "Info", true},
        {"suppressed when allowed", AttributionLogLevel::Suppress, true, false, "Suppress", false},
        {"suppress raised to assert", AttributionLogLevel::Suppress, false, false, "Assert", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAttribution sdk;
        std::vector<std::string> delegated;
        AttributionConfig config;
        config.AppToken = "token1";
        config.Environment = AttributionEnvironment::Production;
        config.LogLevel = c.level;
        config.AllowSuppressLogLevel = c.allowSuppress;
        if (c.delegate) config.LogDelegate = [&](const std::string& line) { delegated.push_back(line); };
        // Must exist before Start, because the log line is written during that call.
        device::ScopedConsoleCapture console;
        sdk.Start(config);

        auto start = sdk.Calls().EntriesOf("Start");
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0].Args["appToken"], "token1");
        EXPECT_EQ(start[0].Args["environment"], "production");
        EXPECT_EQ(start[0].Args["effectiveLogLevel"], c.effective);
        EXPECT_EQ(delegated.size(), c.delegate ? 1u : 0u);
        EXPECT_EQ(console.Contains(device::ConsoleKind::Info, {"[Attribution]"}), c.consoleLine);
    }
}

TEST_F(LocalAttributionTest, EventsRecordWhetherTheServiceWasStartedAndEnabled) {
    // The fields are the token, the callback parameters and the partner parameters. This event
    // precedes Start and is still recorded, marked as not started.
    attribution.TrackEvent({"abc123", {{"level", "3"}}, {}});
    attribution.Start({});
    attribution.SetEnabled(false);
    // Disabling does not stop the journal: the event is recorded with enabled set to false, and
    // the revenue below is recorded as well.
    attribution.TrackEvent({"abc123", {}, {{"ad_placement", "Shop"}}});
    attribution.TrackAdRevenue({"applovin_max_sdk", 0.01, "USD", "net", "unit", "Shop"});

    auto events = attribution.Calls().EntriesOf("TrackEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Args["started"], false);
    EXPECT_EQ(events[0].Args["callbackParameters"]["level"], "3");
    EXPECT_EQ(events[1].Args["enabled"], false);
    EXPECT_EQ(events[1].Args["partnerParameters"]["ad_placement"], "Shop");
    EXPECT_EQ(attribution.Calls().EntriesOf("TrackAdRevenue")[0].Args["currency"], "USD");
}

TEST_F(LocalAttributionTest, SessionCallbackParametersTravelWithEveryLaterEventAndRevenue) {
    // Hides the fixture's member of the same name, so only this instance's calls are counted.
    FakeAttribution attribution(DeviceId);
    attribution.TrackEvent({"abc123", {}, {}});
    attribution.AddSessionCallbackParameter("user_id", "first");
    attribution.AddSessionCallbackParameter("cohort", "b");
    // A repeated key replaces the value but keeps its first place, so user_id stays ahead of
    // cohort. The checks compare dumped text and therefore depend on that order.
    attribution.AddSessionCallbackParameter("user_id", "second");
    attribution.TrackEvent({"abc123", {}, {}});
    attribution.TrackAdRevenue({"applovin_max_sdk", 0.01, "USD", "net", "unit", "Shop"});

    auto events = attribution.Calls().EntriesOf("TrackEvent");
    ASSERT_EQ(events.size(), 2u);
    // Parameters are copied into an event when it is tracked; adding some later does not change
    // what was already recorded.
    EXPECT_TRUE(events[0].Args["sessionCallbackParameters"].empty());
    EXPECT_EQ(events[1].Args["sessionCallbackParameters"].dump(), R"({"user_id":"second","cohort":"b"})");
    EXPECT_EQ(attribution.Calls().EntriesOf("TrackAdRevenue")[0].Args["sessionCallbackParameters"].dump(),
              R"({"user_id":"second","cohort":"b"})");
}

TEST_F(LocalAttributionTest, TheFolderFormReadsItsScriptAndWritesJsonLines) {
    TemporaryFolder folder;
    folder.Write("script.json", R"({"attribution": {"adid": "from-script", "idfa": "IDFA-1"}})");
    auto local = LocalAttribution::InFolder(folder.Path(), DeviceId);
    local->Start({});
    // The script's id wins over the DeviceId passed to InFolder.
    EXPECT_EQ(local->Adid(), "from-script");
    EXPECT_EQ(local->Idfa(), "IDFA-1");

    auto lines = JsonLinesJournal::ReadLines(folder.Path() / LocalAttribution::CallsFileName);
    std::vector<std::string> calls;
    for (const auto& line : lines) calls.push_back(line["call"]);
    // Reading Adid() leaves no entry, while reading Idfa() adds GetIdfa. The id is assigned during
    // Start, so AdidAssigned follows it directly.
    EXPECT_EQ(calls, (std::vector<std::string>{"Start", "AdidAssigned", "GetIdfa"}));
}

}  // namespace
}  // namespace engine::services
