/*
 * Tells rewarded ads from interstitials, with fixed numbers and printable names.
 */
#pragma once

#include <string_view>

namespace qf {

enum class AdType : int {
    RewardedAd = 0,
    Interstitial = 1,
};

std::string_view ToString(AdType type);

}  // namespace qf
