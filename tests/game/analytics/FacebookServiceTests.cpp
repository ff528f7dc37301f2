/*
 * Runs the service against a fake SDK that records its calls, and checks which calls go out, in
 * what order and after how many frames. The fixture holds the preferences, logger and SDK and
 * builds the service from them on demand. A test therefore sets consent and SDK behaviour first,
 * then calls Initialize, then advances frames if the SDK's answer is delayed.
 */
#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/services/FakeSocialSdk.h"
#include "engine/services/Services.h"
#include "game/analytics/attribution/FacebookService.h"
#include "tests/game/analytics/AttributionTestSupport.h"

namespace qf {
namespace {

using attribution_testing::RecordingLogger;
using attribution_testing::TemporaryPreferences;
using engine::services::FakeSocialSdk;

class FacebookServiceTest : public engine::services::testing::SchedulerFixture {
  protected:
    // Takes whatever the members hold at the moment of the call, so a replaced sdk reaches just
    // the services made afterwards.
    std::shared_ptr<FacebookService> Make() {
        return std::make_shared<FacebookService>(preferences.manager, logger, sdk);
    }

    TemporaryPreferences preferences;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeSocialSdk> sdk = std::make_shared<FakeSocialSdk>();
};

TEST_F(FacebookServiceTest, TheConsentKnownAtStartBecomesTheTrackingSwitchForTheRun) {
    for (bool consent : {true, false}) {
        SCOPED_TRACE(consent);
        // A fresh fake for each pass keeps the first pass's calls out of the exact list compared
        // below.
        sdk = std::make_shared<FakeSocialSdk>();
        preferences.manager->SetGdprAccepted(consent);
        auto service = Make();
        service->Initialize();
        // A later change of mind does not reach the SDK in this run.
        preferences.manager->SetGdprAccepted(!consent);
        Frames(1);

        EXPECT_TRUE(service->IsInitialized());
        EXPECT_EQ(sdk->Calls().Calls(), (std::vector<std::string>{"Init", "InitCompleted", "ActivateApp",
                                                                  "SetAdvertiserTrackingEnabled"}));
        EXPECT_EQ(sdk->Calls().EntriesOf("SetAdvertiserTrackingEnabled")[0].Args["enabled"], consent);
    }
}

TEST_F(FacebookServiceTest, IsInitializedWaitsForTheSdkToReportItsStart) {
    sdk->SetLatencyFrames(3);
    auto service = Make();
    service->Initialize();
    // With a latency of 3 the answer is due in the third frame: two frames leave the service
    // waiting, one more completes it.
    Frames(2);
    EXPECT_FALSE(service->IsInitialized());
    Frames(1);
    EXPECT_TRUE(service->IsInitialized());
}

TEST_F(FacebookServiceTest, AFailedStartIsLoggedAndNothingElseIsSent) {
    sdk->SetInitSucceeds(false);
    auto service = Make();
    service->Initialize();

    // No frame has run: at the fake's default latency the result arrives inside Initialize.
    EXPECT_FALSE(service->IsInitialized());
    ASSERT_EQ(logger->Entries().size(), 1u);
    EXPECT_EQ(logger->Entries()[0].Kind, LogKind::Error);
    EXPECT_EQ(logger->Entries()[0].Message, "Failed to Initialize the Facebook SDK");
    EXPECT_EQ(sdk->Calls().Count("ActivateApp"), 0u);
    EXPECT_EQ(sdk->Calls().Count("SetAdvertiserTrackingEnabled"), 0u);
}

TEST_F(FacebookServiceTest, AnSdkStartedElsewhereOnlyHearsTheActivation) {
    sdk->SetAlreadyInitialized(true);
    Make()->Initialize();
    EXPECT_EQ(sdk->Calls().Calls(), std::vector<std::string>{"ActivateApp"});
}

TEST_F(FacebookServiceTest, TheCallbackOutlivesTheServiceSafely) {
    sdk->SetLatencyFrames(1);
    // The temporary pointer is gone when this statement ends, so the test holds no reference to
    // the service while the answer is still a frame away.
    Make()->Initialize();
    Frames(1);
    EXPECT_EQ(sdk->Calls().Count("SetAdvertiserTrackingEnabled"), 1u);
}

TEST_F(FacebookServiceTest, TheContainerBuildsItOverTheChosenSdk) {
    // The SDK is chosen through global state, so it is set before the container builds the service
    // and reset at the end to keep it out of later tests.
    engine::services::Services::SetSocialSdk(sdk);
    auto containerPtr = engine::di::Container::Create();
    auto& container = *containerPtr;
    container.Bind<IPreferencesManager>().FromInstance(preferences.manager);
    container.Bind<ILogger>().FromInstance(logger);
    container.BindInterfacesTo<FacebookService>().AsSingle();

    container.Resolve<engine::di::IInitializable>()->Initialize();
    // AsSingle makes both interfaces resolve to one object; a second instance would not have been
    // initialized.
    EXPECT_TRUE(container.Resolve<IFacebookService>()->IsInitialized());
    engine::services::Services::Reset();
}

}  // namespace
}  // namespace qf
