#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/PreferenceStore.h"
#include "engine/device/Vibrator.h"
#include "engine/services/FakeAttribution.h"
#include "engine/services/FakeBackend.h"
#include "engine/services/LocalInAppReview.h"
#include "engine/services/Services.h"
#include "engine/task/Scheduler.h"
#include "game/foundation/device/PlatformProvider.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/services/haptics/VibrationService.h"
#include "game/services/messaging/FirebaseCloudMessagingService.h"
#include "game/services/review/GoogleInAppReview.h"
#include "tests/game/services/ServicesTestDoubles.h"
#include "tests/support/RecordingLogger.h"

namespace qf {
namespace {

using engine::device::Platform;
using qf::servicestesting::DeviceFolder;
using qf::testing::RecordingLogger;

// Every request the device's vibrator received while it lives.
class VibratorJournal {
  public:
    // The hook captures this object's address, so the journal must not be moved or copied while in
    // use, and the destructor must remove the hook before Lines goes away.
    VibratorJournal() {
        engine::device::Vibrator::SetJournal(
            [this](std::string_view call, const nlohmann::ordered_json& args) {
                // Gives the call's name, a space and compact JSON. The ordered JSON type keeps
                // keys in insertion order, so whole lines can be compared as text.
                Lines.push_back(std::string(call) + " " + args.dump());
            });
    }
    ~VibratorJournal() { engine::device::Vibrator::SetJournal({}); }
    std::vector<std::string> Lines;
};

VibrationSettings Preset(VibrationTypeAndroid type, int duration, int amplitude = -1) {
    VibrationSettings preset;
    preset.SetVibrationTypeAndroid(type);
    preset.SetVibrateDuration(duration);
    preset.SetVibrateAmplitude(amplitude);
    return preset;
}

class VibrationServiceTest : public ::testing::Test {
  protected:
    // Every service gets its own preferences manager over the one store, so services for different
    // platforms in the same test share what has been saved.
    VibrationService Service(Platform platform) {
        auto preferences = std::make_shared<PreferencesManager>(store, platform);
        return VibrationService(config, preferences, std::make_shared<PlatformProvider>(platform));
    }

    DeviceFolder folder;
    // Built on the folder's path, so folder must be declared above it.
    std::shared_ptr<engine::device::PreferenceStore> store =
        std::make_shared<engine::device::PreferenceStore>(folder.Path());
    std::shared_ptr<VibrationConfig> config =
        std::make_shared<VibrationConfig>(Preset(VibrationTypeAndroid::Click, 4), VibrationSettings());
    VibratorJournal journal;
};

TEST_F(VibrationServiceTest, AFreshInstallIsOffOnAndroidAndOnOnAnIphone) {
    // No switch has been set before these reads, so each answer is the default of its platform.
    EXPECT_FALSE(Service(Platform::Android).VibrationEnabled());
    EXPECT_TRUE(Service(Platform::IPhonePlayer).VibrationEnabled());
    EXPECT_FALSE(Service(Platform::LinuxPlayer).VibrationEnabled());
}

TEST_F(VibrationServiceTest, PresetsVibrateByTheirAndroidKindOnlyWithTheSwitchOnAndADuration) {
    auto service = Service(Platform::LinuxPlayer);
    service.Vibrate(Preset(VibrationTypeAndroid::Custom, 30, 80));
    EXPECT_TRUE(journal.Lines.empty()) << "the switch is off";
    service.SetVibrationEnabled(true);
    // Read straight from the store with -1 as the fallback, which tells a saved 1 from a missing
    // key.
    EXPECT_EQ(store->GetInt("Haptics.VibrationEnabled", -1), 1);
    struct Case {
        VibrationSettings preset;
        // Null means that no request may reach the vibrator.
        const char* line;
    };
    // Custom amplitudes are limited to 1 to 255, so 999 becomes 255 and 0 becomes 1, but -1 passes
    // through unchanged. DoubleClick sends only its effect name and no duration, yet a duration of
    // 0 silences even a Click. The kind cast from 9 produces no request.
    const Case cases[] = {
        {Preset(VibrationTypeAndroid::Custom, 30, 80),
         R"(Vibrator.Vibrate {"milliseconds":30,"amplitude":80})"},
        {Preset(VibrationTypeAndroid::Custom, 30, 999),
         R"(Vibrator.Vibrate {"milliseconds":30,"amplitude":255})"},
        {Preset(VibrationTypeAndroid::Custom, 30, 0),
         R"(Vibrator.Vibrate {"milliseconds":30,"amplitude":1})"},
        {Preset(VibrationTypeAndroid::Custom, 30), R"(Vibrator.Vibrate {"milliseconds":30,"amplitude":-1})"},
        {Preset(VibrationTypeAndroid::DoubleClick, 1), R"(Vibrator.VibrateEffect {"effect":"DoubleClick"})"},
        {Preset(VibrationTypeAndroid::Click, 0), nullptr},
        {Preset(static_cast<VibrationTypeAndroid>(9), 30), nullptr},
    };
    for (const Case& c : cases) {
        journal.Lines.clear();
        service.Vibrate(c.preset);
        if (c.line) {
            ASSERT_EQ(journal.Lines.size(), 1u) << c.line;
            EXPECT_EQ(journal.Lines[0], c.line);
        } else {
            EXPECT_TRUE(journal.Lines.empty());
        }
    }
    auto iphone = Service(Platform::IPhonePlayer);
    iphone.Vibrate(Preset(VibrationTypeAndroid::Custom, 30));
    // The switch is not what holds this back, since vibration is on by default for this platform
    // and was also saved as on above. The last table case left the journal empty, so nothing needs
    // clearing first.
    EXPECT_EQ(journal.Lines.size(), 0u) << "nothing acts on the iPhone presets";
}

TEST_F(VibrationServiceTest, ThePresetsAreTheConfigurationsOwnObjects) {
    auto service = Service(Platform::Android);
    // Written through the service and read through the configuration: a service that handed out
    // copies would fail here.
    service.SelectTileVibration()->SetVibrateDuration(12);
    EXPECT_EQ(config->SelectTileVibration()->VibrateDuration(), 12);
    EXPECT_EQ(service.MatchTilesVibration()->VibrateAmplitude(), -1);
}

class ReviewAndMessagingTest : public ::testing::Test {
  protected:
    ReviewAndMessagingTest() {
        engine::services::Services::SetBackend(backend);
        engine::services::Services::SetAttribution(attribution);
        engine::services::Services::SetInAppReview(review);
    }
    ~ReviewAndMessagingTest() override {
        // Services are reset while the test's scheduler is still current. The guard is then
        // released by hand, ahead of all other members and so before the scheduler it refers to.
        engine::services::Services::Reset();
        _guard.reset();
    }

    // Plays one frame of a sixtieth of a second. Work resumed by the scheduler's Update phase runs
    // before the dispatcher's subscribers, and LateUpdate work runs after them.
    void Frame() {
        scheduler.AdvanceTime(1.0f / 60, 1.0f / 60, 1.0f / 60);
        scheduler.RunPhase(engine::task::Timing::Update);
        dispatcher->Update->OnNext({});
        scheduler.RunPhase(engine::task::Timing::LateUpdate);
    }

    engine::task::Scheduler scheduler;
    // Held by pointer so that the destructor can end it at a chosen moment.
    std::unique_ptr<engine::task::Scheduler::CurrentGuard> _guard =
        std::make_unique<engine::task::Scheduler::CurrentGuard>(scheduler);
    std::shared_ptr<engine::services::MemoryJournal> reviewCalls =
        std::make_shared<engine::services::MemoryJournal>();
    std::shared_ptr<engine::services::LocalInAppReview> review =
        std::make_shared<engine::services::LocalInAppReview>(engine::services::ReviewScript{}, reviewCalls);
    std::shared_ptr<engine::services::FakeBackend> backend =
        std::make_shared<engine::services::FakeBackend>();
    std::shared_ptr<engine::services::FakeAttribution> attribution =
        std::make_shared<engine::services::FakeAttribution>();
    std::shared_ptr<servicestesting::ManualDispatcher> dispatcher =
        std::make_shared<servicestesting::ManualDispatcher>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
};

TEST_F(ReviewAndMessagingTest, AReviewYieldsTrueOnlyWhenBothStepsEndWithoutError) {
    struct Case {
        engine::services::ReviewErrorCode request;
        engine::services::ReviewErrorCode launch;
        bool result;
        const char* error;
        size_t launches;
    };
    using Code = engine::services::ReviewErrorCode;
    // An error in the request skips the launch, hence 0 launches. A failed launch still counts as
    // 1, because the call was made.
    for (const Case c :
         {Case{Code::None, Code::None, true, nullptr, 1},
          Case{Code::NoNetwork, Code::None, false, "Android in App Review Request Error", 0},
          Case{Code::None, Code::LaunchFailed, false, "Android in App Review Launch Error", 1}}) {
        review->Script() = {c.request, c.launch, 1};
        // The journal and logger belong to the fixture, so they are emptied for each case to keep
        // the counts its own.
        reviewCalls->Clear();
        logger->Clear();
        GoogleInAppReview service(logger);
        service.Initialize();
        EXPECT_EQ(logger->Tag(), "GoogleInAppReview");
        auto task = service.TryRequestReview();
        // Stops after five frames, so a review that never ends fails the next assertion instead of
        // hanging the test.
        for (int i = 0; i < 5 && !task.IsCompleted(); ++i) Frame();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result(), c.result);
        EXPECT_EQ(reviewCalls->Count("InAppReview.LaunchReviewFlow"), c.launches);
        if (c.error) {
            ASSERT_EQ(logger->Entries().size(), 1u);
            EXPECT_EQ(logger->Entries()[0].Message, c.error);
            // The description names the error of the step that failed: NoNetwork from the request
            // in the second case, LaunchFailed from the launch in the third.
            EXPECT_EQ(logger->Entries()[0].Description,
                      engine::services::ToString(c.request == Code::None ? c.launch : c.request));
        } else {
            EXPECT_TRUE(logger->Entries().empty());
        }
    }
}

TEST_F(ReviewAndMessagingTest, EveryPushTokenReachesTheAttributionServiceOnTheMainThread) {
    backend->SetMessagingToken("token-1");
    auto scope = std::make_shared<Disposer>();
    FirebaseCloudMessagingService service(logger, dispatcher, scope);
    service.Initialize();
    Frame();
    Frame();
    // Exactly one call after two frames also shows that a token is not sent again on every frame.
    ASSERT_EQ(attribution->Calls().Count("SetPushToken"), 1u);
    EXPECT_EQ(attribution->Calls().EntriesOf("SetPushToken")[0].Args["token"], "token-1");

    backend->LocalMessaging()->RefreshToken();
    Frame();
    Frame();
    ASSERT_EQ(attribution->Calls().Count("SetPushToken"), 2u)
        << "a refresh during the run is passed on again";
    // RefreshToken takes no value from the test, so the expected token is read back from the fake.
    EXPECT_EQ(attribution->Calls().EntriesOf("SetPushToken")[1].Args["token"],
              backend->LocalMessaging()->Token());
    EXPECT_TRUE(logger->Entries().empty());
    // Ends whatever the service registered with the scope while the service itself still exists.
    scope->Dispose();
}

// A backend whose messaging calls back from a thread of its own, as the phone's library does.
class ThreadedMessaging : public engine::services::ICloudMessaging {
  public:
    // Keeps the handler so that a test can call it from a thread of its choice. The returned
    // disposable is empty, so disposing it does not clear the handler, and a second subscription
    // replaces the first.
    engine::rx::DisposablePtr SubscribeTokenReceived(TokenHandler handler) override {
        Token = std::move(handler);
        return engine::rx::Disposable::Empty();
    }
    engine::rx::DisposablePtr SubscribeMessageReceived(MessageHandler) override {
        return engine::rx::Disposable::Empty();
    }
    TokenHandler Token;
};

// Replaces messaging only; everything else comes from FakeBackend.
class ThreadedBackend : public engine::services::FakeBackend {
  public:
    std::shared_ptr<engine::services::ICloudMessaging> Messaging() override { return messaging; }
    std::shared_ptr<ThreadedMessaging> messaging = std::make_shared<ThreadedMessaging>();
};

TEST_F(ReviewAndMessagingTest, ATokenFromTheBackendsThreadIsHandedOverAtTheNextFrame) {
    auto threaded = std::make_shared<ThreadedBackend>();
    // Takes the place of the fixture's backend, and must do so before the service is set up and
    // subscribes.
    engine::services::Services::SetBackend(threaded);
    auto scope = std::make_shared<Disposer>();
    FirebaseCloudMessagingService service(logger, dispatcher, scope);
    service.Initialize();
    // Shows that the service has subscribed, since the thread is about to call this handler.
    ASSERT_TRUE(threaded->messaging->Token);
    // Joining makes the callback finish before the count is read. The zero below therefore means
    // that the token was held back, not that the thread had yet to run.
    std::thread([&] { threaded->messaging->Token("from-a-thread"); }).join();
    EXPECT_EQ(attribution->Calls().Count("SetPushToken"), 0u);
    Frame();
    ASSERT_EQ(attribution->Calls().Count("SetPushToken"), 1u);
    EXPECT_EQ(attribution->Calls().EntriesOf("SetPushToken")[0].Args["token"], "from-a-thread");
    scope->Dispose();
}

}  // namespace
}  // namespace qf
