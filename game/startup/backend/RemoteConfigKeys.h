#pragma once

#include <string_view>

namespace qf {

// The remote configuration keys; each has an integer device-preference copy under
// PreferencePrefix + key.
struct RemoteConfigKeys {
    static constexpr std::string_view InterstitialShowInterval = "interstitial_show_interval";
    static constexpr std::string_view InterstitialsTimeInterval = "interstitial_time_interval";
    static constexpr std::string_view InterstitialUnlockLevel = "interstitial_unlock_level";

    static constexpr std::string_view PreferencePrefix = "remote_config.";
};

}  // namespace qf
