/*
 * Spells out an ad type, falling back to "Unknown" for numbers outside the enum.
 */
#include "game/ads/AdType.h"

namespace qf {

std::string_view ToString(AdType type) {
    switch (type) {
        case AdType::RewardedAd:
            return "RewardedAd";
        case AdType::Interstitial:
            return "Interstitial";
    }
    return "Unknown";
}

}  // namespace qf
