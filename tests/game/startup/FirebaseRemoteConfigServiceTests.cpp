/*
 * Exercises the service that hands out three interstitial numbers, which can come from the
 * advertisement config, from copies kept in device preferences or from a fetch against a fake
 * backend. Each Start plays one process launch: the backend is new, while the preferences carry
 * over. Tests set the remote values, outcome and latency on the fixture before calling Start,
 * because they are copied into the backend there. With zero latency the fetch has ended when Start
 * returns; otherwise Frames moves it along.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/services/FakeBackend.h"
#include "game/startup/backend/FirebaseRemoteConfigService.h"
#include "game/startup/backend/RemoteConfigKeys.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf {
namespace {

using engine::services::FakeBackend;
using engine::services::FetchOutcome;
using startup_testing::FakeAdvertisementConfig;
using startup_testing::FakeEnvironmentProvider;
using startup_testing::RecordingLogger;
using startup_testing::TemporaryPreferences;

constexpr std::string_view ShowInterval = RemoteConfigKeys::InterstitialShowInterval;
constexpr std::string_view TimeInterval = RemoteConfigKeys::InterstitialsTimeInterval;
constexpr std::string_view UnlockLevel = RemoteConfigKeys::InterstitialUnlockLevel;

// Hands the service only the remote config. A null one stands for an unavailable backend, and
// IsInitialized follows from it, so the two cannot disagree.
class StubFirebaseService : public IFirebaseService {
  public:
    explicit StubFirebaseService(std::shared_ptr<engine::services::IRemoteConfig> remoteConfig)
        : _remoteConfig(std::move(remoteConfig)) {}
    bool IsInitialized() const override { return _remoteConfig != nullptr; }
    std::shared_ptr<engine::services::IRealtimeDatabase> Database() const override { return nullptr; }
    std::shared_ptr<engine::services::IAccounts> FirebaseAuth() const override { return nullptr; }
    std::shared_ptr<engine::services::IRemoteConfig> RemoteConfig() const override { return _remoteConfig; }

  private:
    std::shared_ptr<engine::services::IRemoteConfig> _remoteConfig;
};

class RemoteConfigServiceTest : public engine::services::testing::SchedulerFixture {
  protected:
    // One process start: a backend of its own (or none) over the same device preferences.
    std::shared_ptr<FirebaseRemoteConfigService> Start(bool backendAvailable = true,
                                                       bool debugBuild = false) {
        // A new backend for each launch keeps its call log to that launch alone. It is made even
        // when the service is not given it, so a test can check that nothing was called.
        backend = std::make_shared<FakeBackend>();
        backend->SetRemoteValues(remoteValues);
        backend->SetFetchOutcome(fetchOutcome);
        backend->SetFetchLatencyFrames(fetchLatencyFrames);
        auto firebase = std::make_shared<StubFirebaseService>(
            backendAvailable ? backend->DefaultRemoteConfig() : nullptr);
        auto service = std::make_shared<FirebaseRemoteConfigService>(
            firebase, advertisementConfig, preferences.manager,
            std::make_shared<FakeEnvironmentProvider>(debugBuild), logger);
        // The backend has to be fully set up by now, since this call starts the fetch.
        service->Initialize();
        return service;
    }

    // Gives -1 when nothing is stored under the key, so tests use values other than -1 for what
    // they expect to find.
    int Stored(std::string_view key) const {
        return preferences.manager->GetInt(FirebaseRemoteConfigService::PreferenceKey(key), -1);
    }

    TemporaryPreferences preferences;
    std::shared_ptr<FakeAdvertisementConfig> advertisementConfig =
        std::make_shared<FakeAdvertisementConfig>();
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeBackend> backend;
    // An empty object means the remote side sends no values at all.
    nlohmann::json remoteValues = nlohmann::json::object();
    FetchOutcome fetchOutcome = FetchOutcome::Success;
    int fetchLatencyFrames = 0;
};

TEST_F(RemoteConfigServiceTest, WithoutTheBackendTheDefaultsComeFromTheAdvertisementConfig) {
    auto service = Start(false);
    EXPECT_FALSE(service->IsInitialized());
    // 3, 90 and 2 are the numbers of the fake advertisement config; tests elsewhere use other
    // remote values so that the source of a number can be told apart.
    EXPECT_EQ(service->GetInt(ShowInterval), 3);
    EXPECT_EQ(service->GetInt(TimeInterval), 90);
    EXPECT_EQ(service->GetInt(UnlockLevel), 2);
    EXPECT_NO_THROW(service->LogLastFetchStatus());
    EXPECT_TRUE(backend->Calls().Calls().empty());
}

TEST_F(RemoteConfigServiceTest, AFailedOrCancelledFetchLeavesTheStoredCopiesAlone) {
    for (auto outcome : {FetchOutcome::Failure, FetchOutcome::Canceled}) {
        SCOPED_TRACE(engine::services::ToString(outcome));
        fetchOutcome = outcome;
        // The backend does offer 8, so reading 3 afterwards shows that an unsuccessful fetch was
        // not used, and -1 that it was not stored either.
        remoteValues = {{ShowInterval, 8}};
        auto service = Start();
        EXPECT_TRUE(service->IsInitialized());
        EXPECT_EQ(Stored(ShowInterval), -1);
        EXPECT_EQ(service->GetInt(ShowInterval), 3);
    }
    EXPECT_TRUE(unobserved.empty());
}

TEST_F(RemoteConfigServiceTest, FetchedValuesAreStoredAndServeTheNextStartBeforeItsFetchEnds) {
    // One value arrives as a number and one as text; both must end up as integers.
    remoteValues = {{ShowInterval, 5}, {TimeInterval, "120"}};
    auto first = Start();
    EXPECT_EQ(Stored(ShowInterval), 5);
    EXPECT_EQ(Stored(TimeInterval), 120);
    // Not sent by the remote side: the fetched value is the default handed over, which is stored too.
    EXPECT_EQ(Stored(UnlockLevel), 2);
    EXPECT_EQ(first->GetInt(ShowInterval), 5);

    // The second launch sees only what the first one saved. Its stored 5 and 120 must be handed to
    // the backend as defaults in place of the config's 3 and 90.
    preferences.Reopen();
    remoteValues = {{ShowInterval, 6}};
    fetchLatencyFrames = 5;
    auto second = Start();

    auto defaults = backend->Calls().EntriesOf("RemoteConfig.SetDefaultsAsync");
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0].Args["defaults"][std::string(ShowInterval)], 5);
    EXPECT_EQ(defaults[0].Args["defaults"][std::string(TimeInterval)], 120);
    // The new remote 6 is still on its way for five frames, so the stored 5 is served until then.
    EXPECT_EQ(second->GetInt(ShowInterval), 5);
    Frames(5);
    EXPECT_EQ(second->GetInt(ShowInterval), 6);
}

TEST_F(RemoteConfigServiceTest, ValuesOutside32BitsAreRefusedWithAWarningAndTheStoredCopyIsKept) {
    struct Case {
        nlohmann::json remote;
        bool accepted;
    };
    // The sums just past the limits are made in 64 bits, because adding 1 to the largest int would
    // overflow. They give 2147483648 and -2147483649, the nearest values that no longer fit.
    const Case cases[] = {
        {std::numeric_limits<int>::max(), true},
        {std::numeric_limits<int>::min(), true},
        {static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1, false},
        {static_cast<std::int64_t>(std::numeric_limits<int>::min()) - 1, false},
        // Its low 32 bits read as 1: cutting it would silently change the pacing.
        {4294967297LL, false},
        {"not a number", false},
        {2.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote.dump());
        // Seeded with 7, a number no case sends: finding 7 afterwards means the remote value was
        // refused, finding anything else means it was written.
        preferences.manager->SetInt(FirebaseRemoteConfigService::PreferenceKey(ShowInterval), 7);
        logger->entries.clear();
        // The second key is good in each case, which shows that one refused value does not stop
        // the others from being stored.
        remoteValues = {{ShowInterval, c.remote}, {TimeInterval, 30}};

        auto service = Start();

        EXPECT_EQ(Stored(TimeInterval), 30);
        if (c.accepted) {
            EXPECT_EQ(Stored(ShowInterval), c.remote.get<int>());
        } else {
            EXPECT_EQ(Stored(ShowInterval), 7);
        }
        // Warnings are compared only in builds with debug logging; the checks on stored values
        // above hold in both kinds.
        if constexpr (kDebugLogging) {
            auto warnings = logger->Of(LogKind::Warning);
            ASSERT_EQ(warnings.size(), c.accepted ? 0u : 1u);
            if (!c.accepted) {
                EXPECT_NE(warnings[0].message.find(std::string(ShowInterval)), std::string::npos);
            }
        }
    }
}

TEST_F(RemoteConfigServiceTest, DebugBuildsFetchAtMostOnceAMinuteAndReleaseBuildsKeepTheLibrarySettings) {
    struct Case {
        bool debugBuild;
        std::uint64_t interval;
        std::uint64_t timeout;
    };
    // Default-constructed settings are the yardstick for release builds, so the expected numbers
    // follow the library instead of being repeated here.
    const engine::services::RemoteConfigSettings library;
    const Case cases[] = {
        {true, 60000, 0},
        {false, library.MinimumFetchIntervalInMilliseconds, library.FetchTimeoutInMilliseconds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.debugBuild);
        // The returned service is dropped at once; only the calls it made on the backend matter.
        Start(true, c.debugBuild);
        auto settings = backend->Calls().EntriesOf("RemoteConfig.SetConfigSettingsAsync");
        ASSERT_EQ(settings.size(), 1u);
        EXPECT_EQ(settings[0].Args["minimumFetchIntervalInMilliseconds"], c.interval);
        EXPECT_EQ(settings[0].Args["fetchTimeoutInMilliseconds"], c.timeout);
        // Defaults first, then settings, then the fetch.
        auto calls = backend->Calls().Calls();
        // Position of the first such call in the log, so comparing two positions compares their
        // order in time.
        auto at = [&](const char* call) {
            return std::find(calls.begin(), calls.end(), call) - calls.begin();
        };
        EXPECT_LT(at("RemoteConfig.SetDefaultsAsync"), at("RemoteConfig.SetConfigSettingsAsync"));
        EXPECT_LT(at("RemoteConfig.SetConfigSettingsAsync"), at("RemoteConfig.FetchAndActivateAsync"));
    }
}

TEST_F(RemoteConfigServiceTest, OnlyTheThreeKeysExist) {
    auto service = Start(false);
    // An unknown key must throw instead of quietly answering with some number, even when no
    // backend is there.
    EXPECT_THROW(service->GetInt("interstitial_other"), std::out_of_range);
    EXPECT_THROW(service->GetInt(""), std::out_of_range);
}

TEST_F(RemoteConfigServiceTest, AServiceGoneBeforeItsFetchEndsStoresNothing) {
    fetchLatencyFrames = 2;
    remoteValues = {{ShowInterval, 9}};
    // Drops the service while its fetch still has two frames to go. The fixture keeps the backend
    // alive, so the fetch can end with nobody left to receive it.
    Start().reset();
    // Three frames go past the latency of two, so the -1 below is not just a fetch that has yet to
    // finish.
    Frames(3);
    EXPECT_EQ(Stored(ShowInterval), -1);
}

// The fetch at start-up is logged as FetchAndActivateAsync, so the count of ActivateAsync covers
// only what LogLastFetchStatus asks for.
TEST_F(RemoteConfigServiceTest, LastFetchStatusActivatesOnlyAfterASuccess) {
    struct Case {
        FetchOutcome outcome;
        int latency;
        size_t activations;
    };
    const Case cases[] = {
        {FetchOutcome::Success, 0, 1},
        {FetchOutcome::Failure, 0, 0},
        {FetchOutcome::Success, 10, 0},  // still pending
    };
    for (const auto& c : cases) {
        fetchOutcome = c.outcome;
        fetchLatencyFrames = c.latency;
        auto service = Start();
        // No frames run between Start and this call, so the case with a latency of 10 is still
        // waiting for its fetch and must not activate.
        service->LogLastFetchStatus();
        EXPECT_EQ(backend->Calls().Count("RemoteConfig.ActivateAsync"), c.activations);
    }
}

}  // namespace
}  // namespace qf
