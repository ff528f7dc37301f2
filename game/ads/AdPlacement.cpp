/*
 * Translates ad placements to their names and back through one shared table, so the two directions
 * cannot disagree.
 */
#include "game/ads/AdPlacement.h"

#include <array>
#include <utility>

namespace qf {

namespace {

// A new placement needs a row here and a larger size; without the row it prints as "Unknown" and
// its name does not parse.
constexpr std::array<std::pair<AdPlacement, std::string_view>, 9> kNames{{
    {AdPlacement::Revive, "Revive"},
    {AdPlacement::ShufflePowerUp, "ShufflePowerUp"},
    {AdPlacement::BombPowerUp, "BombPowerUp"},
    {AdPlacement::RevertPowerUp, "RevertPowerUp"},
    {AdPlacement::ExtendMatchBar, "ExtendMatchBar"},
    {AdPlacement::AdLivesRefill, "AdLivesRefill"},
    {AdPlacement::ReplayDailyChallenge, "ReplayDailyChallenge"},
    {AdPlacement::LevelStartInterstitial, "LevelStartInterstitial"},
    {AdPlacement::DailyFreeCoins, "DailyFreeCoins"},
}};

}  // namespace

std::string_view ToString(AdPlacement placement) {
    for (const auto& [value, name] : kNames) {
        if (value == placement) return name;
    }
    return "Unknown";
}

// The match is exact and case-sensitive: "Revive" gives Revive, while "revive" and "Unknown" give
// nullopt.
std::optional<AdPlacement> ParseAdPlacement(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace qf
