/*
 * Tests the ad service against a scripted ad network in simulated time. Each test sets up the
 * script, the config fields or the preferences and then calls Build, after which Seconds and
 * Frames let loads, time-outs and plays happen. Outcomes are read from the observable ad states,
 * the answer of a play, the recorded mute calls and the journal of network calls. Tests that build
 * more than once dispose the current disposer and replace it before the next Build.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

#include "tests/game/ads/AdsTestWorld.h"

namespace qf::ads::testing {
namespace {

using engine::services::AdFormat;
using ::testing::ElementsAre;

class AdServiceTest : public AdsWorld {};

TEST_F(AdServiceTest, OnlineWithoutAnAdTheStateIsLoadingThenNotAvailableAfterTheTimeOut) {
    // The two formats miss the time-out in different ways: the rewarded ad has no fill at all,
    // while the interstitial loads but needs 15 seconds.
    script.Rewarded.Fill = false;
    script.Interstitial.LoadSeconds = 15;
    Build();
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::Loading);
    Seconds(9.9);
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::Loading);
    EXPECT_EQ(adService->InterstitialState()->Value(), VideoAdState::Loading);
    // This brings the time to 9.9 + 0.2 = 10.1 seconds, so the time-out falls between the two
    // groups of checks.
    Seconds(0.2);
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::NotAvailable);
    EXPECT_EQ(adService->InterstitialState()->Value(), VideoAdState::NotAvailable);
    EXPECT_FALSE(adService->IsInterstitialAvailable()->Value());
    // At 10.1 + 5.5 = 15.6 seconds the 15-second load is done. NotAvailable is therefore not
    // final: an ad that arrives late still makes the state Available.
    Seconds(5.5);
    EXPECT_EQ(adService->InterstitialState()->Value(), VideoAdState::Available);
    EXPECT_TRUE(adService->IsInterstitialAvailable()->Value());
    EXPECT_FALSE(adService->IsRewardedAdAvailable()->Value());

    // A lost connection outranks a loaded ad, as the interstitial was Available until now, and the
    // states change without any time passing.
    connection->Connected->Set(false);
    EXPECT_EQ(adService->InterstitialState()->Value(), VideoAdState::NoInternet);
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::NoInternet);
}

TEST_F(AdServiceTest, TheOverridePinsBothStatesWithoutACountdown) {
    script.Rewarded.Fill = script.Interstitial.Fill = false;
    Build();
    adService->CheatVideoAdState()->Set(CheatVideoAdState::Loading);
    // This is well past the ten-second time-out, so a state that was not pinned would be
    // NotAvailable by now.
    Seconds(30);
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::Loading);
    adService->CheatVideoAdState()->Set(CheatVideoAdState::Available);
    // Both formats report an ad although the script fills neither.
    EXPECT_TRUE(adService->IsRewardedAdAvailable()->Value());
    EXPECT_TRUE(adService->IsInterstitialAvailable()->Value());
    // Leaving the override starts a full countdown from Loading: the 30 seconds spent under it do
    // not count, and NotAvailable comes only within the next 10.2 seconds.
    adService->CheatVideoAdState()->Set(CheatVideoAdState::Default);
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::Loading);
    Seconds(10.2);
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::NotAvailable);
}

TEST_F(AdServiceTest, AudioIsMutedFromTheDisplayToTheHideAndUnmutedAgainWhenThePlayReturns) {
    script.Rewarded.AdSeconds = 2;
    Build();
    // The ad needs this time to load; a play without a loaded ad fails at once.
    Seconds(1);
    std::vector<std::pair<AdPlacement, AdType>> successes;
    auto watched = adService->OnAdWatchSuccess()->Subscribe(
        [&](const std::pair<AdPlacement, AdType>& success) { successes.push_back(success); });
    auto answer = Play(adService->PlayRewardedAd(AdPlacement::AdLivesRefill));
    // Muting follows the display and not the request, so nothing is recorded until a frame has
    // run.
    EXPECT_TRUE(audio->MuteAll.empty());
    Frames(1);
    EXPECT_EQ(journal->Calls().back(), "Displayed");
    EXPECT_THAT(audio->MuteAll, ElementsAre(true));
    // The ad lasts 2 seconds: it is still showing after 1.9 and hidden after 2.1.
    Seconds(1.9);
    EXPECT_THAT(audio->MuteAll, ElementsAre(true));
    Seconds(0.2);
    EXPECT_EQ(journal->Count("Hidden"), 1u);
    // The first false comes with the hide and the second when the play returns, so losing either
    // unmute fails this check.
    EXPECT_THAT(audio->MuteAll, ElementsAre(true, false, false));
    ASSERT_TRUE(answer->has_value());
    // The first star reaches the optional that the finished play fills, and the second its value.
    EXPECT_EQ(**answer, AdResult::Success);
    EXPECT_THAT(successes, ElementsAre(std::make_pair(AdPlacement::AdLivesRefill, AdType::RewardedAd)));
}

TEST_F(AdServiceTest, APlayThatFailsPushesNothingAndStillUnmutes) {
    for (bool reward : {false, true}) {
        SCOPED_TRACE(reward);
        script.Rewarded.Reward = reward;
        script.Rewarded.AdSeconds = 1;
        Build();
        std::vector<std::pair<AdPlacement, AdType>> successes;
        auto watched = adService->OnAdWatchSuccess()->Subscribe(
            [&](const std::pair<AdPlacement, AdType>& success) { successes.push_back(success); });
        // No ad loaded yet: Failed at once.
        auto early = Play(adService->PlayRewardedAd(AdPlacement::DailyFreeCoins));
        // No frame has run since the play began, so the answer must already be there.
        EXPECT_EQ(**early, AdResult::Failed);
        Seconds(1);
        auto answer = Play(adService->PlayRewardedAd(AdPlacement::DailyFreeCoins));
        Seconds(2);
        EXPECT_EQ(**answer, reward ? AdResult::Success : AdResult::Failed);
        // The early play counts here too: a total of one in the rewarded pass shows that the
        // failed attempt pushed nothing.
        EXPECT_EQ(successes.size(), reward ? 1u : 0u);
        EXPECT_FALSE(audio->MuteAll.back());
        watched->Dispose();
        // The record lasts across passes, so without this the back() check could be met by an
        // unmute of the earlier pass.
        audio->MuteAll.clear();
        disposer->Dispose();
        disposer = std::make_shared<Disposer>();
    }
}

TEST_F(AdServiceTest, AnInterstitialPlayPushesItsPlacementAndType) {
    script.Interstitial.AdSeconds = 1;
    Build();
    Seconds(1);
    std::vector<std::pair<AdPlacement, AdType>> successes;
    auto watched = adService->OnAdWatchSuccess()->Subscribe(
        [&](const std::pair<AdPlacement, AdType>& success) { successes.push_back(success); });
    auto answer = Play(adService->PlayInterstitial(AdPlacement::LevelStartInterstitial));
    Seconds(1.2);
    EXPECT_EQ(**answer, AdResult::Success);
    EXPECT_THAT(successes,
                ElementsAre(std::make_pair(AdPlacement::LevelStartInterstitial, AdType::Interstitial)));
    EXPECT_EQ(journal->EntriesOf("Show")[0].Args["placement"], "LevelStartInterstitial");
}

TEST_F(AdServiceTest, TheConsentOfThePanelGoesToTheNetworkBeforeItStarts) {
    for (bool accepted : {true, false}) {
        SCOPED_TRACE(accepted);
        // The journal also lasts across passes; if it were not emptied, entry [0] of InitializeSdk
        // would be the one from the first pass.
        journal->Clear();
        preferences->SetGdprAccepted(accepted);
        preferences->SetUserId("savegame-7");
        Build();
        Frames(2);
        const auto calls = journal->Calls();
        // This has to be an ASSERT, because taking the first five entries of a shorter list would
        // run past its end.
        ASSERT_GE(calls.size(), 5u);
        EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 5),
                    ElementsAre("SetDataProcessingOptions", "SetHasUserConsent", "SetSdkKey", "SetUserId",
                                "InitializeSdk"));
        const auto init = journal->EntriesOf("InitializeSdk")[0].Args;
        EXPECT_EQ(init["hasUserConsent"], accepted);
        EXPECT_EQ(init["userId"], "savegame-7");
        EXPECT_TRUE(maxService->IsInitialized()->Value());
        disposer->Dispose();
        disposer = std::make_shared<Disposer>();
    }
}

TEST_F(AdServiceTest, WithoutAnSdkKeyNothingStartsAndNoAdIsEverAvailable) {
    fields.SdkKey = "";
    Build();
    // Twenty seconds outlast the ten-second time-out, so the state has settled and is no longer
    // Loading.
    Seconds(20);
    EXPECT_EQ(journal->Count("InitializeSdk"), 0u);
    EXPECT_EQ(journal->Count("Load"), 0u);
    EXPECT_FALSE(maxService->IsInitialized()->Value());
    EXPECT_EQ(adService->RewardedAdState()->Value(), VideoAdState::NotAvailable);
}

TEST(MaxConfigTest, RetryIntervalsRepeatTheLastAndMustBeUsable) {
    MaxConfig config(DefaultMaxFields());
    std::vector<int> waits;
    // Failures count from 0: the first three wait 5, 10 and 30, and later ones stay at 30.
    for (int failure = 0; failure < 5; ++failure) waits.push_back(config.GetRetryInterval(failure));
    EXPECT_THAT(waits, ElementsAre(5, 10, 30, 30, 30));

    // An empty list has no last interval to repeat, and zero or negative waits are refused. In {5,
    // 0} only the second entry is bad, so the check must look past the first.
    for (const std::vector<int>& intervals :
         {std::vector<int>{}, std::vector<int>{5, 0}, std::vector<int>{-3}}) {
        auto fields = DefaultMaxFields();
        fields.RetryIntervals = intervals;
        // The braces matter: MaxConfig(fields) as a statement would declare a new variable named
        // fields instead of building a config from it.
        EXPECT_THROW(MaxConfig{fields}, std::invalid_argument);
    }
}

}  // namespace
}  // namespace qf::ads::testing
