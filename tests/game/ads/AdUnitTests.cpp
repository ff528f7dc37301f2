/*
 * Runs the rewarded and interstitial units against a scripted local network and checks when they
 * load, what each play answers and what they publish. A test sets script, fields, platform or
 * connection first, then calls Build, which hands them to newly made services. Later changes go
 * through the built objects, such as network->Script(). Frames then pass by hand, and the results
 * are read from the journal, the loggers and the units' properties. Tests that build more than
 * once dispose the old services, take a new Disposer and clear the journal between rounds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/services/StandInScript.h"
#include "tests/game/ads/AdsTestWorld.h"

namespace qf::ads::testing {
namespace {

using engine::services::AdEventKind;
using engine::services::AdFormat;
using ::testing::ElementsAre;

class AdUnitTest : public AdsWorld {
  protected:
    // The world's times of the network's loads of that format, sampled each frame.
    std::vector<double> LoadTimes(AdFormat format, double seconds) {
        std::vector<double> times;
        // Counts the journal's loads already looked at, of both formats, so each load is stamped
        // once, with the time of the frame in which it first appeared.
        std::size_t seen = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            Frames(1);
            const auto loads = journal->EntriesOf("Load");
            for (; seen < loads.size(); ++seen) {
                if (loads[seen].Args["format"] == ToString(format)) times.push_back(Now());
            }
        }
        return times;
    }

    // Builds with one ad of the format loaded.
    void BuildLoaded() {
        // The tests that need a ready ad count on the default script finishing its loads within
        // the second that follows.
        Build();
        Seconds(1);
    }
};

TEST_F(AdUnitTest, FailedLoadsRetryAfterTheGrowingIntervalsOfTheList) {
    script.Rewarded.Fill = false;
    // With no load time a failure follows its load almost at once, so the gaps between loads are
    // the retry intervals alone.
    script.Rewarded.LoadSeconds = 0;
    Build();
    const auto times = LoadTimes(AdFormat::Rewarded, 110);
    // The intervals are 5, 10 and 30: loads fall at 0, 0+5=5, 5+10=15 and 15+30=45, then the last
    // interval repeats for 75 and 105. The next would be at 135, beyond the 110 seconds watched.
    const std::vector<double> expected{0, 5, 15, 45, 75, 105};
    // Must stop the test on a mismatch, because the loop below indexes expected by the positions
    // of times.
    ASSERT_EQ(times.size(), expected.size());
    // A few frames for the start-up and each notification's later frame.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 0.2) << i;
    // The rewarded failures go to unitLogger; the interstitial has its own logger, which must stay
    // empty.
    EXPECT_EQ(interstitialLogger->Errors().size(), 0u);
}

TEST_F(AdUnitTest, ASuccessfulLoadStartsTheIntervalsAgain) {
    // Loads start at about 0, 5, 15 and 45 seconds; the first three fail and the fourth succeeds,
    // so the last gap is 45-15=30.
    script.Interstitial.FailLoads = 3;
    script.Interstitial.LoadSeconds = 0;
    Build();
    const auto times = LoadTimes(AdFormat::Interstitial, 50);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times[3] - times[2], 30, 0.2);
    // Success puts the attempt back to 0, so a later failure would wait 5 seconds again, not 30.
    EXPECT_EQ(interstitial->RetryAttempt(), 0);
    EXPECT_TRUE(interstitial->AdAvailable()->Value());
    EXPECT_THAT(interstitialLogger->Errors(),
                ElementsAre("Ad failed to load", "Ad failed to load", "Ad failed to load"));
    EXPECT_EQ(interstitialLogger->Entries()[0].Description, "ErrorInfo: Code: 204, Message: No fill");
}

TEST_F(AdUnitTest, OfflineNoLoadStartsUntilTheDeviceIsOnlineThenExactlyOne) {
    // Has to happen before Build, since the units are initialised there and would load with a
    // connection.
    connection->Connected->Set(false);
    Build();
    Seconds(30);
    EXPECT_EQ(journal->Count("Load"), 0u);
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::NoInternet);
    connection->Connected->Set(true);
    Frames(1);
    EXPECT_EQ(journal->Count("Load"), 2u);  // one per full-screen unit
    // A drop and return just after the loads began must not start them a second time.
    connection->Connected->Set(false);
    connection->Connected->Set(true);
    Seconds(2);
    EXPECT_EQ(journal->Count("Load"), 2u);
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::Available);
}

TEST_F(AdUnitTest, HandlersAreInPlaceBeforeTheFirstLoadAndTheUnitsUseThePlatformsIds) {
    // The editor platform is expected to use the Android ids; just the iPhone gets the iOS ones.
    for (auto platformId : {engine::device::Platform::Android, engine::device::Platform::IPhonePlayer,
                            engine::device::Platform::LinuxEditor}) {
        SCOPED_TRACE(static_cast<int>(platformId));
        journal->Clear();
        platform = std::make_shared<FixedPlatform>(platformId);
        BuildLoaded();
        const auto loads = journal->EntriesOf("Load");
        // Rewarded comes first because Build initialises it before the interstitial; the indexes
        // below rely on that order.
        ASSERT_EQ(loads.size(), 2u);
        const bool ios = platformId == engine::device::Platform::IPhonePlayer;
        EXPECT_EQ(loads[0].Args["adUnitId"], ios ? "rewarded-ios" : "rewarded-android");
        EXPECT_EQ(loads[1].Args["adUnitId"], ios ? "interstitial-ios" : "interstitial-android");
        // Holds only if the outcome of the load reached the unit.
        EXPECT_TRUE(rewarded->AdAvailable()->Value());
        disposer->Dispose();
        disposer = std::make_shared<Disposer>();
    }
}

TEST_F(AdUnitTest, ADisabledOrBlankUnitNeverLoads) {
    // The two units are ruled out differently: rewarded by its flag, the interstitial by a blank
    // Android id. Its filled iOS id doesn't help, as the world's platform is Android.
    fields.RewardedAdUnitId = AdUnitId(false, "rewarded-android", "rewarded-ios");
    fields.InterstitialAdUnitIdId = AdUnitId(true, " ", "interstitial-ios");
    BuildLoaded();
    EXPECT_EQ(journal->Count("Load"), 0u);
    auto answer = Play(rewarded->PlayAd(AdPlacement::AdLivesRefill));
    // No frame runs after Play, and an empty optional never equals Failed, so this also proves
    // that the refusal comes at once.
    EXPECT_EQ(*answer, AdResult::Failed);
}

TEST_F(AdUnitTest, EveryPlayGetsExactlyOneAnswer) {
    struct Case {
        const char* name;
        AdFormat format;
        bool reward;
        bool lateReward;
        AdResult expected;
    };
    const std::vector<Case> cases{
        {"rewarded, reward then close", AdFormat::Rewarded, true, false, AdResult::Success},
        {"rewarded, closed before its reward", AdFormat::Rewarded, false, false, AdResult::Failed},
        {"rewarded, reward shortly after the close", AdFormat::Rewarded, false, true, AdResult::Success},
        {"interstitial closed", AdFormat::Interstitial, true, false, AdResult::Success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        script.Rewarded.Reward = c.reward;
        // One second of ad for both formats, so the same waits below fit every case.
        script.Rewarded.AdSeconds = script.Interstitial.AdSeconds = 1;
        BuildLoaded();
        MaxVideoService& unit = c.format == AdFormat::Rewarded ? static_cast<MaxVideoService&>(*rewarded)
                                                               : static_cast<MaxVideoService&>(*interstitial);
        int hidden = 0;
        // Counts the closes and, for the late case, sends the reward 3 frames (0.05 s) after the
        // close, inside the grace time. The inner callback holds its own pointer to the network,
        // so it doesn't depend on the fixture's member.
        auto hides = unit.AdClosed()->Subscribe([&](const engine::rx::Unit&) {
            ++hidden;
            if (c.lateReward) {
                engine::services::AfterFrames(3, [network = handled] {
                    network->Emit(AdFormat::Rewarded, AdEventKind::RewardReceived);
                });
            }
        });
        auto answer = Play(unit.PlayAd(AdPlacement::AdLivesRefill));
        EXPECT_FALSE(unit.AdAvailable()->Value());
        // 72 frames: the one-second ad and some spare for notifications that arrive in later
        // frames.
        Seconds(1.2);
        EXPECT_EQ(hidden, 1);
        // A close without a reward may still become Success during the grace time, so the answer
        // is checked only once that has passed.
        Seconds(MaxVideoService::RewardGraceSeconds + 0.1);
        ASSERT_TRUE(answer->has_value());
        EXPECT_EQ(**answer, c.expected);
        // The hide loads the next ad.
        Seconds(1);
        EXPECT_TRUE(unit.AdAvailable()->Value());
        // The handler refers to hidden and c, which end with this pass of the loop, so it has to
        // be gone before then.
        hides->Dispose();
        disposer->Dispose();
        disposer = std::make_shared<Disposer>();
        journal->Clear();
    }
}

TEST_F(AdUnitTest, APlayReplacedByANewOneAnswersFailed) {
    script.Rewarded.AdSeconds = 1;
    BuildLoaded();
    auto first = Play(rewarded->PlayAd(AdPlacement::AdLivesRefill));
    // Gets the second play past the ready query while the first ad is still on the screen.
    handled->ForceReady = true;
    auto second = Play(rewarded->PlayAd(AdPlacement::DailyFreeCoins));
    // No frame has run since the second play began: starting it is what ends the first one.
    ASSERT_TRUE(first->has_value());
    EXPECT_EQ(**first, AdResult::Failed);
    // The network refuses a second ad over the first: that play ends too.
    Seconds(2);
    ASSERT_TRUE(second->has_value());
    EXPECT_EQ(**second, AdResult::Failed);
    // Just the first ad was ever on the screen, so there is one close for two plays.
    EXPECT_EQ(journal->Count("Hidden"), 1u);
}

TEST_F(AdUnitTest, NoAdOrAFailedDisplayAnswersFailedAndTheDisplayFailureLoadsAgain) {
    Build();
    // No frame has run since Build, so no ad can be loaded yet.
    auto early = Play(interstitial->PlayAd(AdPlacement::LevelStartInterstitial));
    ASSERT_TRUE(early->has_value());
    EXPECT_EQ(**early, AdResult::Failed);
    EXPECT_THAT(interstitialLogger->Errors(), ElementsAre("Trying to show Ad when it's not ready!"));
    EXPECT_EQ(journal->Count("Show"), 0u);

    // The network already exists, so its own script is changed, in time for the next show.
    network->Script().Interstitial.DisplayFails = true;
    Seconds(1);
    auto failed = Play(interstitial->PlayAd(AdPlacement::LevelStartInterstitial));
    Frames(2);
    ASSERT_TRUE(failed->has_value());
    EXPECT_EQ(**failed, AdResult::Failed);
    EXPECT_EQ(interstitialLogger->Errors().back(), "Ad failed to display");
    EXPECT_EQ(journal->EntriesOf("Load").back().Args["format"], "Interstitial");
    // The first load of each of the two units, plus the interstitial's new load after its failed
    // display.
    EXPECT_EQ(journal->Count("Load"), 3u);
}

TEST_F(AdUnitTest, RevenueRecordsCarryTheImpression) {
    script.Interstitial.AdSeconds = 0.5;
    BuildLoaded();
    std::vector<AdRevenueDto> paid;
    auto subscription =
        interstitial->OnAdRevenuePaid()->Subscribe([&](const AdRevenueDto& dto) { paid.push_back(dto); });
    Play(interstitial->PlayAd(AdPlacement::LevelStartInterstitial));
    Seconds(1);
    ASSERT_EQ(paid.size(), 1u);
    // The placement passed to PlayAd must come back by name in the record, next to the id of the
    // unit that played.
    EXPECT_EQ(paid[0],
              (AdRevenueDto{0.01, "LocalNetwork", "interstitial-android", "LevelStartInterstitial"}));
}

TEST_F(AdUnitTest, ReturningFromTheBackgroundReadsReadinessAgain) {
    BuildLoaded();
    ASSERT_TRUE(rewarded->AdAvailable()->Value());
    // The network lost the ad while the app was away.
    network->Show(AdFormat::Rewarded, "rewarded-android", "Revive");
    // Going to the background leaves the stale value alone; the false that follows marks the
    // return and makes the unit ask the network again. No frame runs in between, so the change
    // comes from that signal.
    dispatcher->Bools->OnNext(true);
    EXPECT_TRUE(rewarded->AdAvailable()->Value());
    dispatcher->Bools->OnNext(false);
    EXPECT_FALSE(rewarded->AdAvailable()->Value());
}

}  // namespace
}  // namespace qf::ads::testing
