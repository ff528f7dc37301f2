#pragma once

#include <optional>
#include <string_view>

namespace qf {

// Where in the game an ad is shown. Only AdLivesRefill, DailyFreeCoins and
// LevelStartInterstitial have a caller; the rest stay so the numbers keep their meaning.
enum class AdPlacement : int {
    Revive = 0,
    ShufflePowerUp = 1,
    BombPowerUp = 2,
    RevertPowerUp = 3,
    ExtendMatchBar = 4,
    AdLivesRefill = 5,
    ReplayDailyChallenge = 6,
    LevelStartInterstitial = 7,
    DailyFreeCoins = 8,
};

// The member name: mediation, analytics and transactions get "DailyFreeCoins", never 8.
std::string_view ToString(AdPlacement placement);
std::optional<AdPlacement> ParseAdPlacement(std::string_view name);

}  // namespace qf
