#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/ReadOnlyReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/task/TaskCompletionSource.h"
#include "game/ads/pacing/InterstitialModel.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/persistence/interstitial/InterstitialPersistence.h"
#include "game/startup/backend/RemoteConfigKeys.h"

namespace qf::ads::testing {
namespace {

using ::testing::ElementsAre;

// Lists each interstitial request and answers with Result, or waits for Pending if that is set.
// Rewarded plays fail, and both formats share the one Available switch.
class FakeAdService : public IAdService {
  public:
    engine::rx::Observable<std::pair<AdPlacement, AdType>> OnAdWatchSuccess() const override {
        return _success;
    }
    engine::rx::ReadOnlyReactiveProperty<VideoAdState> RewardedAdState() const override { return _state; }
    engine::rx::ReadOnlyReactiveProperty<bool> IsRewardedAdAvailable() const override { return Available; }
    engine::rx::ReadOnlyReactiveProperty<VideoAdState> InterstitialState() const override { return _state; }
    engine::rx::ReadOnlyReactiveProperty<bool> IsInterstitialAvailable() const override { return Available; }
    engine::task::Task<AdResult> PlayRewardedAd(AdPlacement) override { co_return AdResult::Failed; }
    engine::task::Task<AdResult> PlayInterstitial(AdPlacement placement) override {
        // Noted before any waiting, so a test sees the request while the ad is still unanswered.
        Plays.push_back(placement);
        if (Pending) {
            // Held in the coroutine's own frame, so the task being awaited lives as long as the
            // wait.
            auto answer = Pending->Task();
            co_return co_await answer;
        }
        co_return Result;
    }

    std::shared_ptr<engine::rx::ReactiveProperty<bool>> Available =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
    AdResult Result = AdResult::Success;
    // Set: plays wait for the test to answer them.
    std::optional<engine::task::TaskCompletionSource<AdResult>> Pending;
    std::vector<AdPlacement> Plays;

  private:
    std::shared_ptr<engine::rx::Subject<std::pair<AdPlacement, AdType>>> _success =
        std::make_shared<engine::rx::Subject<std::pair<AdPlacement, AdType>>>();
    std::shared_ptr<engine::rx::ReactiveProperty<VideoAdState>> _state =
        std::make_shared<engine::rx::ReactiveProperty<VideoAdState>>(VideoAdState::Available);
};

class FakeRemoteConfig : public IRemoteConfigService {
  public:
    // A key without an entry in Values throws std::out_of_range, so a model that reads a further
    // setting needs a default added below.
    int GetInt(std::string_view key) const override { return Values.at(std::string(key)); }
    void LogLastFetchStatus() override {}
    bool IsInitialized() const override { return true; }

    // By default every third start is due, with no minimum time between ads and an unlock level of
    // 0.
    std::map<std::string, int> Values{{std::string(RemoteConfigKeys::InterstitialShowInterval), 3},
                                      {std::string(RemoteConfigKeys::InterstitialsTimeInterval), 0},
                                      {std::string(RemoteConfigKeys::InterstitialUnlockLevel), 0}};
};

// Only UtcNow carries time, and it moves when a test assigns Now; frame times stay 0 and no tick
// is ever sent.
class HandClock : public ITimeProvider {
  public:
    float DeltaTime() const override { return 0; }
    float UnscaledDeltaTime() const override { return 0; }
    float RealtimeSinceStartup() const override { return 0; }
    engine::time::DateTimeOffset UtcNow() const override { return Now; }
    engine::rx::Observable<TimeData> OnUpdate() const override { return _ticks; }

    // A fixed start keeps the results independent of the real date.
    engine::time::DateTimeOffset Now = engine::time::DateTimeOffset::FromUnixTimeSeconds(1'700'000'000);

  private:
    std::shared_ptr<engine::rx::Subject<TimeData>> _ticks = std::make_shared<engine::rx::Subject<TimeData>>();
};

// Offers just the session number, starting at 1; the timeout is neither kept nor reported. Setting
// Session is how a test begins a new session.
class SessionRecord : public IAnalyticsPersistence {
  public:
    engine::time::DateTimeOffset SessionTimeoutStartedUtc() const override { return {}; }
    void SetSessionTimeoutStartedUtc(engine::time::DateTimeOffset) override {}
    std::shared_ptr<engine::rx::ReactiveProperty<int>> SessionNumber() const override { return Session; }

    std::shared_ptr<engine::rx::ReactiveProperty<int>> Session =
        std::make_shared<engine::rx::ReactiveProperty<int>>(1);
};

class InterstitialModelTest : public ::testing::Test {
  protected:
    // Runs once all members exist, while the session number is still 1.
    InterstitialModelTest() { model->Initialize(); }
    // One test disposes early, so this can be the second call on the same disposer.
    ~InterstitialModelTest() override { disposer->Dispose(); }

    // The level starts, 1 to `count`, at which an interstitial was played.
    std::vector<int> ShownAt(int count) {
        std::vector<int> shown;
        for (int start = 1; start <= count; ++start) {
            // A start counts as shown if it added a request. This works without waiting because
            // the fake notes the play within the call. Starts are numbered from 1 on each call of
            // ShownAt, not from the beginning of the session.
            const auto before = ads->Plays.size();
            model->TryPlayLevelStartInterstitial().Forget();
            if (ads->Plays.size() > before) shown.push_back(start);
        }
        return shown;
    }

    // Takes effect on a model that is already initialised: the tests call it after the constructor
    // and expect the next starts to follow it.
    void SetInterval(int interval) {
        remote->Values[std::string(RemoteConfigKeys::InterstitialShowInterval)] = interval;
    }

    // Held by the fixture as well, so its counts can still be read after the model is gone.
    std::shared_ptr<InterstitialSavegame> record = InterstitialSavegame::Create();
    std::shared_ptr<IapSavegame> purchases = IapSavegame::Create();
    std::shared_ptr<SessionRecord> sessions = std::make_shared<SessionRecord>();
    std::shared_ptr<FakeAdService> ads = std::make_shared<FakeAdService>();
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
    std::shared_ptr<HandClock> clock = std::make_shared<HandClock>();
    std::shared_ptr<Disposer> disposer = std::make_shared<Disposer>();
    // Declared last, since its initialiser uses all the members above.
    std::shared_ptr<InterstitialModel> model = std::make_shared<InterstitialModel>(
        std::make_shared<InterstitialPersistence>(record), purchases, sessions, ads, remote, clock, disposer);
};

TEST_F(InterstitialModelTest, TheShowIntervalPicksTheDueStartsOfASession) {
    struct Case {
        int interval;
        std::vector<int> shown;
    };
    // With 3, starts 3, 6 and 9 are due. With 1 every start is due except the session's first,
    // which never plays. Zero and negative intervals turn the ads off.
    for (const Case& c : {Case{3, {3, 6, 9}}, Case{1, {2, 3, 4, 5, 6, 7, 8, 9}}, Case{0, {}}, Case{-2, {}}}) {
        SCOPED_TRACE(c.interval);
        SetInterval(c.interval);
        // Begins a new session for each case, so one case's starts don't shift the next one's.
        sessions->Session->Set(sessions->Session->Value() + 1);
        // The count is back at 0 as soon as the number changes, before any start of the new
        // session.
        EXPECT_EQ(record->SessionLevelStartCount, 0);
        EXPECT_EQ(ShownAt(9), c.shown);
        EXPECT_EQ(record->SessionLevelStartCount, 9);
        EXPECT_EQ(record->LastSessionNumber, sessions->Session->Value());
    }
    EXPECT_THAT(ads->Plays, ::testing::Each(AdPlacement::LevelStartInterstitial));
}

TEST_F(InterstitialModelTest, ANewSessionStartsTheCountAgain) {
    // Four starts are counted here. If the count ran on, the next due start would be the sixth,
    // the second of the following three; starting again makes it the third.
    EXPECT_EQ(ShownAt(4), std::vector<int>{3});
    sessions->Session->Set(2);
    EXPECT_EQ(record->SessionLevelStartCount, 0);
    EXPECT_EQ(ShownAt(3), std::vector<int>{3});
}

TEST_F(InterstitialModelTest, StartsAreCountedButNothingShowsWhenTheRulesSayNo) {
    struct Case {
        const char* name;
        bool noAds;
        bool available;
    };
    // At the default interval starts 3, 6 and 9 would be due. Each case has one obstacle only, so
    // neither hides behind the other.
    for (const Case& c :
         {Case{"ad removal bought", true, true}, Case{"no interstitial loaded", false, false}}) {
        SCOPED_TRACE(c.name);
        sessions->Session->Set(sessions->Session->Value() + 1);
        purchases->NoAdsEnabled = c.noAds;
        ads->Available->Set(c.available);
        EXPECT_TRUE(ShownAt(9).empty());
        // Refused starts still count, so an ad that becomes possible later keeps to the same
        // rhythm.
        EXPECT_EQ(record->SessionLevelStartCount, 9);
    }
}

TEST_F(InterstitialModelTest, TheMinimumTimeCountsFromTheLastSuccessfulInterstitial) {
    // At least 120 seconds must pass after a successful interstitial before the next.
    remote->Values[std::string(RemoteConfigKeys::InterstitialsTimeInterval)] = 120;
    SetInterval(1);
    ads->Result = AdResult::Failed;
    // The clock stands still, yet both plays go ahead; start 1 is left out as the first of the
    // session.
    EXPECT_EQ(ShownAt(3), (std::vector<int>{2, 3}));  // failed plays leave no minimum behind
    ads->Result = AdResult::Success;
    // The session's fourth start succeeds, and the minimum time runs from here.
    EXPECT_EQ(ShownAt(1), std::vector<int>{1});
    clock->Now = clock->Now.AddSeconds(100);
    // 100 seconds are less than 120, so this start is refused, though it is counted as the fifth.
    EXPECT_TRUE(ShownAt(1).empty());
    EXPECT_EQ(record->SessionLevelStartCount, 5);
    // Now exactly 120 seconds have passed, which is enough: the limit itself is allowed.
    clock->Now = clock->Now.AddSeconds(20);
    EXPECT_EQ(ShownAt(1), std::vector<int>{1});

    // A negative minimum is none at all.
    remote->Values[std::string(RemoteConfigKeys::InterstitialsTimeInterval)] = -50;
    // The clock hasn't moved since the last success, so any minimum above zero would have refused
    // both.
    EXPECT_EQ(ShownAt(2), (std::vector<int>{1, 2}));
}

TEST_F(InterstitialModelTest, AnInterstitialThatEndsAfterItsSavegameContextWentAwayIsHarmless) {
    SetInterval(1);
    // The play stays open until the test answers it, as if the ad were still on the screen.
    ads->Pending.emplace();
    model->TryPlayLevelStartInterstitial().Forget();
    // The first start of a session never plays, so it takes a second one to get the single request
    // checked next.
    model->TryPlayLevelStartInterstitial().Forget();
    ASSERT_EQ(ads->Plays.size(), 1u);
    // The savegame is replaced while the ad is on the screen.
    disposer->Dispose();
    // Drops the fixture's reference while the play is still waiting, so the answer below arrives
    // after the model's owner has let it go.
    model.reset();
    // Resumes the waiting play. The record must still show the two starts counted before.
    ads->Pending->SetResult(AdResult::Success);
    EXPECT_EQ(record->SessionLevelStartCount, 2);
}

}  // namespace
}  // namespace qf::ads::testing
