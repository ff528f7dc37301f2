/*
 * Checks how AdjustService starts the attribution SDK and stores the advertising id, and how
 * AdjustView reads its settings. The service tests run against a fake that records its calls and
 * can delay its answers by a number of frames; they then look at the recorded "Start" arguments
 * and the stored preferences. One test builds the service through the container. The view tests
 * parse JSON documents, resolve the token placeholder and compare error messages word for word.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/device/Console.h"
#include "engine/di/Container.h"
#include "engine/services/FakeAttribution.h"
#include "engine/services/Services.h"
#include "game/analytics/attribution/AdjustService.h"
#include "game/analytics/attribution/AdjustView.h"
#include "tests/game/analytics/AttributionTestSupport.h"

namespace qf {
namespace {

using attribution_testing::FakeEnvironmentProvider;
using attribution_testing::FakePlatformProvider;
using attribution_testing::RecordingLogger;
using attribution_testing::TemporaryPreferences;
using engine::device::Platform;
using engine::services::AttributionLogLevel;
using engine::services::FakeAttribution;

constexpr const char* DeviceId = "00112233445566778899aabbccddeeff";

class AdjustServiceTest : public engine::services::testing::SchedulerFixture {
  protected:
    // Hands over whichever fake `attribution` holds at the time of the call, so a test that
    // replaces or sets up the fake has to do so before Initialize. The preferences are the
    // fixture's own and carry over from one service to the next within a test.
    std::shared_ptr<AdjustService> Make(Platform platform = Platform::Android, bool debugBuild = true,
                                        AdjustSettings settings = {"token1"}) {
        return std::make_shared<AdjustService>(
            std::make_shared<AdjustView>(settings), std::make_shared<FakeEnvironmentProvider>(debugBuild),
            std::make_shared<FakePlatformProvider>(platform), preferences.manager,
            std::make_shared<RecordingLogger>(), attribution);
    }

    TemporaryPreferences preferences;
    std::shared_ptr<FakeAttribution> attribution = std::make_shared<FakeAttribution>(DeviceId);
};

TEST_F(AdjustServiceTest, EachPlatformStartsAndRecordsTheAdvertisingIdItsOwnWay) {
    struct Case {
        Platform platform;
        bool started;
        const char* advertisingId;
    };
    // In the editor the SDK is not started and the stored id stays. Android stores the id from the
    // SDK's callback and iOS the IDFA, while the Linux player starts the SDK but leaves the stored
    // id as it was.
    const Case cases[] = {
        {Platform::LinuxEditor, false, "previous"},
        {Platform::Android, true, "ad-android"},
        {Platform::IPhonePlayer, true, "IDFA-IOS"},
        {Platform::LinuxPlayer, true, "previous"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::device::ToString(c.platform));
        // A fresh fake keeps the "Start" count to this case alone. The stored id is put back to
        // "previous" below, since the case before may have overwritten it.
        attribution = std::make_shared<FakeAttribution>(DeviceId);
        attribution->SetAdvertisingId("ad-android");
        attribution->SetIdfa("IDFA-IOS");
        preferences.manager->SetAdvertisingId("previous");

        // No latency is set on this fake, so the advertising id is already stored when Initialize
        // returns.
        Make(c.platform)->Initialize();

        EXPECT_EQ(attribution->Calls().Count("Start"), c.started ? 1u : 0u);
        EXPECT_EQ(preferences.manager->AdvertisingId(), c.advertisingId);
    }
}

TEST_F(AdjustServiceTest, OnAndroidTheOldAdvertisingIdHoldsUntilTheCallbackArrives) {
    attribution->SetLatencyFrames(2);
    attribution->SetAdvertisingId("fresh");
    // Held in a variable so that the service is still alive when the answer arrives two frames
    // later.
    auto service = Make(Platform::Android);
    service->Initialize();
    // Nothing was stored before, so the old value is the empty string. It must still be there
    // after the first of the two frames.
    EXPECT_EQ(preferences.manager->AdvertisingId(), "");
    Frames(1);
    EXPECT_EQ(preferences.manager->AdvertisingId(), "");
    Frames(1);
    EXPECT_EQ(preferences.manager->AdvertisingId(), "fresh");
}

TEST_F(AdjustServiceTest, TheDeviceIdIsNoneUntilTheServiceAssignsOne) {
    attribution->SetLatencyFrames(1);
    auto service = Make();
    EXPECT_EQ(service->AdjustId(), std::nullopt);
    service->Initialize();
    // Starting the SDK is not enough: with a latency of one frame the id stays empty until that
    // frame has run.
    EXPECT_EQ(service->AdjustId(), std::nullopt);
    Frames(1);
    EXPECT_EQ(service->AdjustId(), DeviceId);
}

TEST_F(AdjustServiceTest, DevelopmentBuildsUseTheSandboxAndOnlyTheyMayRefuseToSuppressLogs) {
    struct Case {
        bool debugBuild;
        AttributionLogLevel level;
        const char* environment;
        bool allowSuppress;
    };
    // Suppressing logs is allowed unless a debug build asks for a level other than Suppress, so
    // only the first row expects false. The environment depends on the build alone and not on the
    // level.
    const Case cases[] = {
        {true, AttributionLogLevel::Verbose, "sandbox", false},
        {true, AttributionLogLevel::Suppress, "sandbox", true},
        {false, AttributionLogLevel::Verbose, "production", true},
        {false, AttributionLogLevel::Suppress, "production", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + engine::services::ToString(c.level));
        attribution = std::make_shared<FakeAttribution>(DeviceId);
        // The last flag differs from the two before it, so passing launchDeferredDeeplink in the
        // wrong place would show in the checks below.
        AdjustSettings settings{"token1", c.level, true, true, false};
        Make(Platform::Android, c.debugBuild, settings)->Initialize();

        auto start = attribution->Calls().EntriesOf("Start");
        ASSERT_EQ(start.size(), 1u);
        // Refers into `start`, which therefore has to stay in scope for the checks.
        const auto& args = start[0].Args;
        EXPECT_EQ(args["environment"], c.environment);
        EXPECT_EQ(args["allowSuppressLogLevel"], c.allowSuppress);
        EXPECT_EQ(args["logLevel"], engine::services::ToString(c.level));
        EXPECT_EQ(args["appToken"], "token1");
        EXPECT_EQ(args["sendInBackground"], true);
        EXPECT_EQ(args["eventBufferingEnabled"], true);
        EXPECT_EQ(args["launchDeferredDeeplink"], false);
    }
}

TEST_F(AdjustServiceTest, TheSdkLogIsDropped) {
    engine::device::ScopedConsoleCapture console;
    Make(Platform::Android, true, {"token1", AttributionLogLevel::Verbose})->Initialize();
    // A log delegate is passed to the SDK, yet even at the Verbose level nothing may reach the
    // console.
    EXPECT_EQ(attribution->Calls().EntriesOf("Start")[0].Args["logDelegate"], true);
    EXPECT_TRUE(console.Lines().empty());
}

TEST_F(AdjustServiceTest, TheContainerBuildsItOverTheChosenAttributionService) {
    // The container gets no binding for the attribution service, so the global has to be set
    // before Resolve builds AdjustService. The "Start" call on the fixture's fake then proves that
    // this one was used.
    engine::services::Services::SetAttribution(attribution);
    auto containerPtr = engine::di::Container::Create();
    auto& container = *containerPtr;
    container.Bind<AdjustView>().FromInstance(std::make_shared<AdjustView>(AdjustSettings{"token1"}));
    container.Bind<IEnvironmentProvider>().FromInstance(std::make_shared<FakeEnvironmentProvider>(true));
    container.Bind<IPlatformProvider>().FromInstance(
        std::make_shared<FakePlatformProvider>(Platform::Android));
    container.Bind<IPreferencesManager>().FromInstance(preferences.manager);
    container.Bind<ILogger>().FromInstance(std::make_shared<RecordingLogger>());
    container.BindInterfacesTo<AdjustService>().AsSingle();

    container.Resolve<engine::di::IInitializable>()->Initialize();
    EXPECT_EQ(attribution->Calls().Count("Start"), 1u);
    // Clears the global choice, so that later tests do not get this test's fake.
    engine::services::Services::Reset();
}

TEST(AdjustViewTest, ThePlaceholderTokenIsResolvedFromTheLocalSecrets) {
    const nlohmann::json document = {{"appToken", "${ADJUST_APP_TOKEN}"},
                                     {"logLevel", "Warn"},
                                     {"sendInBackground", true},
                                     {"eventBuffering", false},
                                     {"launchDeferredDeeplink", true}};
    auto withSecret = AdjustView::FromJson(
        document, "test",
        engine::services::LocalSecrets(
            std::map<std::string, std::string, std::less<>>{{"ADJUST_APP_TOKEN", "abc123"}}));
    EXPECT_EQ(withSecret->Adjust().AppToken, "abc123");
    EXPECT_EQ(withSecret->Adjust().LogLevel, AttributionLogLevel::Warn);
    EXPECT_TRUE(withSecret->Adjust().SendInBackground);

    // With no matching secret the placeholder stays in the token as written, and loading does not
    // fail.
    auto without = AdjustView::FromJson(document, "test", engine::services::LocalSecrets());
    EXPECT_EQ(without->Adjust().AppToken, "${ADJUST_APP_TOKEN}");
}

TEST(AdjustViewTest, MalformedSettingsNameTheSourceAndThePath) {
    const nlohmann::json valid = {{"appToken", "t"},
                                  {"logLevel", "Info"},
                                  {"sendInBackground", false},
                                  {"eventBuffering", false},
                                  {"launchDeferredDeeplink", true}};
    struct Case {
        const char* field;
        nlohmann::json value;  // null removes the field
        const char* problem;
    };
    // Each row spoils one field of the valid document. The message is the source, the path and the
    // problem joined by colons, as in "AdjustSettings.json: /appToken: missing".
    const Case cases[] = {
        {"appToken", nullptr, "/appToken: missing"},
        {"appToken", 5, "/appToken: expected a string"},
        {"logLevel", "Loud", "/logLevel: unknown log level \"Loud\""},
        {"eventBuffering", "no", "/eventBuffering: expected true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        // Works on a copy, so one row's damage does not reach the next.
        auto document = valid;
        if (c.value.is_null()) {
            document.erase(c.field);
        } else {
            document[c.field] = c.value;
        }
        try {
            AdjustView::FromJson(document, "AdjustSettings.json", {});
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string("AdjustSettings.json: ") + c.problem);
        }
    }
}

TEST(AdjustViewTest, TheCommittedSettingsHoldOnlyAPlaceholderToken) {
    // Loads with no secrets, so the token is checked as it stands in the file; a resolved one
    // would no longer look like a placeholder and would fail the test.
    auto view = AdjustView::Load(QF_SOURCE_DIR "/content/config/AdjustSettings.json",
                                 engine::services::LocalSecrets());
    EXPECT_TRUE(engine::services::LocalSecrets::PlaceholderName(view->Adjust().AppToken).has_value())
        << view->Adjust().AppToken;
}

}  // namespace
}  // namespace qf
