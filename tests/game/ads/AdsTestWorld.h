/*
 * Builds the ad services over a LocalAdNetwork and moves their time by hand. Build wires the
 * objects and initialises them, Frames and Seconds advance the scheduler and clock together, and
 * Play starts a play and keeps its answer. Calls from the services pass through HandledNetwork to
 * the local network, whose notifications come back through the same wrapper, where a test can add
 * its own. Nothing advances between calls to Frames, so a test can check what happens at once and
 * what needs a later frame. The fixture's pointers to the services stay null until Build.
 */
#pragma once

// The ad classes over the local ad network, driven frame by frame: a scheduler of its own, a
// real-time clock for the countdowns, a connection switch, a recording audio service.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/PreferenceStore.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/task/Scheduler.h"
#include "engine/task/UnobservedError.h"
#include "game/ads/AdService.h"
#include "game/ads/max/MaxBanner.h"
#include "game/ads/max/MaxConfig.h"
#include "game/ads/max/MaxService.h"
#include "game/ads/max/MaxVideoService.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "game/foundation/time/ITimeProvider.h"
#include "tests/engine/services/ServicesTestSupport.h"
#include "tests/game/analytics/AttributionTestSupport.h"
#include "tests/game/foundation/FoundationTestDoubles.h"

namespace qf::ads::testing {
namespace {

using qf::testing::RecordingLogger;

// Both queries read the one Connected property, so they can't disagree, and setting it also
// notifies whoever subscribed to it. It starts online.
class SwitchableConnection : public INetworkConnectionProvider {
  public:
    engine::device::NetworkReachability Reachability() const override {
        return Connected->Value() ? engine::device::NetworkReachability::ReachableViaLocalAreaNetwork
                                  : engine::device::NetworkReachability::NotReachable;
    }
    engine::rx::ReadOnlyReactiveProperty<bool> IsConnected() const override { return Connected; }

    std::shared_ptr<engine::rx::ReactiveProperty<bool>> Connected =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
};

using FixedPlatform = attribution_testing::FakePlatformProvider;

// Time that only moves with the world's frames.
class FrameTimeProvider : public ITimeProvider {
  public:
    float DeltaTime() const override { return Delta; }
    float UnscaledDeltaTime() const override { return Delta; }
    float RealtimeSinceStartup() const override { return static_cast<float>(Elapsed); }
    // Stays at the default value however many frames run, so code that measures by UtcNow sees no
    // time pass here.
    engine::time::DateTimeOffset UtcNow() const override { return {}; }
    engine::rx::Observable<TimeData> OnUpdate() const override { return Ticks; }

    void Tick() {
        // Moves before the tick goes out, so a subscriber that reads RealtimeSinceStartup gets the
        // time of the current frame.
        Elapsed += Delta;
        Ticks->OnNext(TimeData{{}, 0.0f, Delta, Delta, Delta});
    }

    static constexpr float Delta = 1.0f / 60;
    // A double, because thousands of small steps are summed here; the tests compare times to
    // within 0.2 seconds after more than 6000 frames.
    double Elapsed = 0;
    std::shared_ptr<engine::rx::Subject<TimeData>> Ticks = std::make_shared<engine::rx::Subject<TimeData>>();
};

// Keeps the mute requests in call order and ignores every other change; music and effects report
// on whatever is set.
class RecordingAudio : public IAudioService {
  public:
    bool MusicEnabled() const override { return true; }
    void SetMusicEnabled(bool) override {}
    bool SfxEnabled() const override { return true; }
    void SetSfxEnabled(bool) override {}
    void SetMuteAll(bool value) override { MuteAll.push_back(value); }
    void PlaySfx(SfxClipType, int, float) override {}
    void PlaySteps(bool) override {}

    std::vector<bool> MuteAll;
};

// The local network with a hand on it: notifications can be added, and the ready query can be
// forced, for orders the local network never produces.
class HandledNetwork : public engine::services::IAdNetwork {
  public:
    explicit HandledNetwork(std::shared_ptr<engine::services::LocalAdNetwork> inner)
        : Inner(std::move(inner)) {
        // Passes the local network's notifications on to Added, so subscribers of Events get real
        // and added ones in a single stream. The handler holds a bare this pointer.
        _forward = Inner->Events()->Subscribe(
            [this](const engine::services::AdEvent& event) { Added->OnNext(event); });
    }
    // The local network can outlive this wrapper, as the fixture and Inner both hold it, so the
    // handler has to be taken off before this object goes.
    ~HandledNetwork() override { _forward->Dispose(); }

    void SetHasUserConsent(bool value) override { Inner->SetHasUserConsent(value); }
    void SetSdkKey(std::string_view key) override { Inner->SetSdkKey(key); }
    void SetUserId(std::string_view id) override { Inner->SetUserId(id); }
    void InitializeSdk() override { Inner->InitializeSdk(); }
    bool IsInitialized() const override { return Inner->IsInitialized(); }
    engine::rx::Observable<engine::rx::Unit> OnSdkInitialized() const override {
        return Inner->OnSdkInitialized();
    }
    void ShowMediationDebugger() override { Inner->ShowMediationDebugger(); }
    void SetDataProcessingOptions(const std::vector<std::string>& options) override {
        Inner->SetDataProcessingOptions(options);
    }
    // Hands out Added, not the inner stream; subscribing to Inner directly would miss whatever
    // Emit sends.
    engine::rx::Observable<engine::services::AdEvent> Events() const override { return Added; }
    void Load(engine::services::AdFormat format, std::string_view id) override { Inner->Load(format, id); }
    bool IsReady(engine::services::AdFormat format, std::string_view id) const override {
        // Forcing applies to all formats and ids, and to this query alone: Show still reaches the
        // local network, which may refuse.
        return ForceReady || Inner->IsReady(format, id);
    }
    void Show(engine::services::AdFormat format, std::string_view id, std::string_view placement) override {
        Inner->Show(format, id, placement);
    }
    void CreateBanner(std::string_view id, engine::services::BannerPosition position) override {
        Inner->CreateBanner(id, position);
    }
    void SetBannerBackgroundColor(std::string_view id, float r, float g, float b, float a) override {
        Inner->SetBannerBackgroundColor(id, r, g, b, a);
    }
    void SetBannerPlacement(std::string_view id, std::string_view placement) override {
        Inner->SetBannerPlacement(id, placement);
    }
    void ShowBanner(std::string_view id) override { Inner->ShowBanner(id); }
    void HideBanner(std::string_view id) override { Inner->HideBanner(id); }
    void DestroyBanner(std::string_view id) override { Inner->DestroyBanner(id); }
    float GetAdaptiveBannerHeight(float width) const override {
        return Inner->GetAdaptiveBannerHeight(width);
    }
    engine::services::BannerLayout GetBannerLayout(std::string_view id) const override {
        return Inner->GetBannerLayout(id);
    }

    // Sends a notification straight to the subscribers, within the call and without touching the
    // local network or its journal. Only format and kind are filled in; the other fields keep
    // their defaults, so a handler that needs an id or placement won't find one here.
    void Emit(engine::services::AdFormat format, engine::services::AdEventKind kind) {
        engine::services::AdEvent event;
        event.Format = format;
        event.Kind = kind;
        Added->OnNext(event);
    }

    std::shared_ptr<engine::services::LocalAdNetwork> Inner;
    std::shared_ptr<engine::rx::Subject<engine::services::AdEvent>> Added =
        std::make_shared<engine::rx::Subject<engine::services::AdEvent>>();
    bool ForceReady = false;

  private:
    engine::rx::DisposablePtr _forward;
};

// Settings with all three units enabled. Each id names its format and platform, so an assertion on
// an id shows which one was chosen.
inline MaxConfig::Fields DefaultMaxFields() {
    MaxConfig::Fields fields;
    fields.SdkKey = "test-key";
    fields.RewardedAdUnitId = AdUnitId(true, "rewarded-android", "rewarded-ios");
    fields.InterstitialAdUnitIdId = AdUnitId(true, "interstitial-android", "interstitial-ios");
    fields.BannerAdUnitIdId = AdUnitId(true, "banner-android", "banner-ios");
    // Seconds to wait after the first, second and third failure in a row; the retry tests'
    // expected times are worked out from these, so changing them means changing those tests.
    fields.RetryIntervals = {5, 10, 30};
    fields.TimeoutInSeconds = 10;
    return fields;
}

// The mediation classes of the root context, over a local network whose script each test sets
// before Build.
class AdsWorld : public ::testing::Test {
  protected:
    // Collects exceptions from tasks that nobody awaits, such as the one Play lets go. The handler
    // is global and captures this, so the destructor must remove it.
    AdsWorld() {
        engine::task::SetUnobservedErrorHandler(
            [this](std::exception_ptr error) { unobserved.push_back(error); });
    }
    ~AdsWorld() override {
        // The order matters: services let go first, then the guard, which refers to the scheduler,
        // then the scheduler itself. As the first member it would otherwise be destroyed last,
        // after the services. The error handler stays until the end, so errors raised on the way
        // still land in unobserved.
        disposer->Dispose();
        _guard.reset();
        scheduler.reset();
        engine::task::SetUnobservedErrorHandler(nullptr);
    }

    // Makes a new set of services from the current script, fields, platform and disposer, so these
    // must be set beforehand. It may be called again once the old disposer has been disposed and
    // replaced; journal, preferences, connection and loggers carry over from one build to the
    // next.
    void Build() {
        network = std::make_shared<engine::services::LocalAdNetwork>(script, journal);
        handled = std::make_shared<HandledNetwork>(network);
        config = std::make_shared<MaxConfig>(fields);
        audienceNetwork = std::make_shared<FacebookAudienceNetworkService>(handled);
        maxService =
            std::make_shared<MaxService>(config, preferences, audienceNetwork, maxLogger, disposer, handled);
        MaxVideoServiceDeps deps{maxService, connection, config,   dispatcher,
                                 platform,   unitLogger, disposer, handled};
        rewarded = std::make_shared<MaxRewardedVideo>(deps);
        // The interstitial takes the same dependencies apart from the logger, which lets tests
        // tell its errors from the rewarded unit's.
        deps.Logger = interstitialLogger;
        interstitial = std::make_shared<MaxInterstitial>(deps);
        banner = std::make_shared<MaxBanner>(maxService, connection, config, platform, bannerLogger, disposer,
                                             handled);
        adService = std::make_shared<AdService>(rewarded, interstitial, connection, audio, countdowns, config,
                                                disposer);
        // In the root context's binding order.
        audienceNetwork->Initialize();
        adService->Initialize();
        maxService->Initialize();
        // Rewarded goes before the interstitial, and tests that read the first loads by index
        // depend on it.
        rewarded->Initialize();
        interstitial->Initialize();
        banner->Initialize();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // One frame moves the scheduler's time, then the clock, whose tick reaches the
            // countdowns, and only then runs the Update and LateUpdate work. Tasks resumed in a
            // phase therefore see the time of their own frame.
            scheduler->AdvanceTime(FrameTimeProvider::Delta, FrameTimeProvider::Delta,
                                   FrameTimeProvider::Delta);
            time->Tick();
            scheduler->RunPhase(engine::task::Timing::Update);
            scheduler->RunPhase(engine::task::Timing::LateUpdate);
        }
    }
    // Rounds to the nearest whole frame, so that a product falling just under a whole number
    // doesn't lose one: 1.2 seconds give 72 frames and 0.5 give 30.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    double Now() const { return time->Elapsed; }

    // Starts a play and keeps its answer; empty until it comes.
    std::shared_ptr<std::optional<AdResult>> Play(engine::task::Task<AdResult> task) {
        // Shared by the caller and the coroutine, so it stays valid whichever of them finishes
        // first.
        auto answer = std::make_shared<std::optional<AdResult>>();
        // The lambda captures nothing and takes the task and the answer as parameters. Parameters
        // are moved into the coroutine's frame, while captures would live in the lambda object, a
        // temporary that is gone after this statement although the play may still be waiting. A
        // play that is decided at once has its answer stored before Play returns.
        [](engine::task::Task<AdResult> play, std::shared_ptr<std::optional<AdResult>> into)
            -> engine::task::Task<> { *into = co_await play; }(std::move(task), answer).Forget();
        return answer;
    }

    std::unique_ptr<engine::task::Scheduler> scheduler = std::make_unique<engine::task::Scheduler>();
    std::vector<std::exception_ptr> unobserved;
    // Declared before preferences, whose store is created from its path; members are initialised
    // in order of declaration.
    engine::services::testing::TemporaryFolder folder;
    // Edited by a test before Build, which passes it to the local network.
    engine::services::AdNetworkScript script;
    MaxConfig::Fields fields = DefaultMaxFields();
    // One journal for all builds of a test, so a test that builds repeatedly has to clear it
    // before counting again.
    std::shared_ptr<engine::services::MemoryJournal> journal =
        std::make_shared<engine::services::MemoryJournal>();
    std::shared_ptr<engine::services::LocalAdNetwork> network;
    std::shared_ptr<HandledNetwork> handled;
    std::shared_ptr<MaxConfig> config;
    // The services are built with this disposer, so disposing it ends them as a group. A further
    // Build in the same test needs a new one.
    std::shared_ptr<Disposer> disposer = std::make_shared<Disposer>();
    std::shared_ptr<PreferencesManager> preferences = std::make_shared<PreferencesManager>(
        std::make_shared<engine::device::PreferenceStore>(folder.Path()));
    std::shared_ptr<SwitchableConnection> connection = std::make_shared<SwitchableConnection>();
    std::shared_ptr<doubles::FakeDispatcher> dispatcher = std::make_shared<doubles::FakeDispatcher>();
    std::shared_ptr<FixedPlatform> platform =
        std::make_shared<FixedPlatform>(engine::device::Platform::Android);
    // Has to come before countdowns, which is constructed with it.
    std::shared_ptr<FrameTimeProvider> time = std::make_shared<FrameTimeProvider>();
    std::shared_ptr<CountdownTimerFactory> countdowns = std::make_shared<CountdownTimerFactory>(time);
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<RecordingLogger> maxLogger = std::make_shared<RecordingLogger>();
    // Used by the rewarded unit only; the interstitial and the banner have their own loggers
    // below.
    std::shared_ptr<RecordingLogger> unitLogger = std::make_shared<RecordingLogger>();
    std::shared_ptr<RecordingLogger> interstitialLogger = std::make_shared<RecordingLogger>();
    std::shared_ptr<RecordingLogger> bannerLogger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FacebookAudienceNetworkService> audienceNetwork;
    std::shared_ptr<MaxService> maxService;
    std::shared_ptr<MaxRewardedVideo> rewarded;
    std::shared_ptr<MaxInterstitial> interstitial;
    std::shared_ptr<MaxBanner> banner;
    std::shared_ptr<AdService> adService;

  private:
    // Makes the fixture's scheduler the current one until the destructor. It is declared last
    // because its initialiser dereferences scheduler.
    std::unique_ptr<engine::task::Scheduler::CurrentGuard> _guard =
        std::make_unique<engine::task::Scheduler::CurrentGuard>(*scheduler);
};

}  // namespace
}  // namespace qf::ads::testing
