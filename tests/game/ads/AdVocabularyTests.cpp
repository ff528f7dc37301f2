/*
 * Pins the numbers and names of the advertising enumerations, so that renumbering or renaming a
 * member makes a test fail. Placements are also parsed back from their names, and the cheat states
 * are converted to the real video ad states.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "game/ads/AdPlacement.h"
#include "game/ads/AdResult.h"
#include "game/ads/AdType.h"
#include "game/ads/CheatVideoAdState.h"
#include "game/ads/VideoAdState.h"

namespace qf {
namespace {

struct PlacementCase {
    AdPlacement placement;
    int number;
    std::string_view name;
};

// The numbers are written out and not taken from the enumeration, so inserting or reordering a
// member there shows up as a mismatch.
constexpr PlacementCase kPlacements[] = {
    {AdPlacement::Revive, 0, "Revive"},
    {AdPlacement::ShufflePowerUp, 1, "ShufflePowerUp"},
    {AdPlacement::BombPowerUp, 2, "BombPowerUp"},
    {AdPlacement::RevertPowerUp, 3, "RevertPowerUp"},
    {AdPlacement::ExtendMatchBar, 4, "ExtendMatchBar"},
    {AdPlacement::AdLivesRefill, 5, "AdLivesRefill"},
    {AdPlacement::ReplayDailyChallenge, 6, "ReplayDailyChallenge"},
    {AdPlacement::LevelStartInterstitial, 7, "LevelStartInterstitial"},
    {AdPlacement::DailyFreeCoins, 8, "DailyFreeCoins"},
};

TEST(AdVocabularyTest, PlacementsTravelByTheirMemberNames) {
    for (const PlacementCase& c : kPlacements) {
        EXPECT_EQ(static_cast<int>(c.placement), c.number) << c.name;
        EXPECT_EQ(ToString(c.placement), c.name);
        // Name and value must convert both ways; a name that ToString gives but the parser does
        // not know fails here.
        EXPECT_EQ(ParseAdPlacement(c.name), c.placement);
    }
    // 8 is the number of DailyFreeCoins, yet only the exact name is accepted. The next check shows
    // that case matters as well.
    EXPECT_EQ(ParseAdPlacement("8"), std::nullopt) << "never the number";
    EXPECT_EQ(ParseAdPlacement("dailyfreecoins"), std::nullopt);
}

TEST(AdVocabularyTest, TheOtherEnumerationsKeepTheirNumbersAndNames) {
    EXPECT_EQ(static_cast<int>(AdType::RewardedAd), 0);
    EXPECT_EQ(static_cast<int>(AdType::Interstitial), 1);
    EXPECT_EQ(ToString(AdType::Interstitial), "Interstitial");
    EXPECT_EQ(static_cast<int>(AdResult::Success), 0);
    EXPECT_EQ(static_cast<int>(AdResult::Failed), 1);
    EXPECT_EQ(ToString(AdResult::Failed), "Failed");
    constexpr std::pair<VideoAdState, std::string_view> states[] = {
        {VideoAdState::Available, "Available"},
        {VideoAdState::Loading, "Loading"},
        {VideoAdState::NotAvailable, "NotAvailable"},
        {VideoAdState::NoInternet, "NoInternet"}};
    // The index doubles as the expected number, so the table must stay in numeric order and the
    // bound must match its length.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(static_cast<int>(states[i].first), i);
        EXPECT_EQ(ToString(states[i].first), states[i].second);
    }
}

TEST(AdVocabularyTest, ACheatStatePinsTheSameNumberAndDefaultPinsNothing) {
    // Default lies outside the range of real states, which start at 0, and converts to no value at
    // all. The others must keep both number and name, so a cheat value of 2 pins NotAvailable.
    EXPECT_EQ(static_cast<int>(CheatVideoAdState::Default), -1);
    EXPECT_EQ(ToVideoAdState(CheatVideoAdState::Default), std::nullopt);
    for (auto cheat : {CheatVideoAdState::Available, CheatVideoAdState::Loading,
                       CheatVideoAdState::NotAvailable, CheatVideoAdState::NoInternet}) {
        const auto pinned = ToVideoAdState(cheat);
        ASSERT_TRUE(pinned.has_value());
        EXPECT_EQ(static_cast<int>(*pinned), static_cast<int>(cheat));
        EXPECT_EQ(ToString(*pinned), ToString(cheat));
    }
}

}  // namespace
}  // namespace qf
