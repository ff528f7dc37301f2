#pragma once

#include <memory>

namespace qf {

// Level starts counted per session, for interstitial pacing.
struct InterstitialSavegame {
    int LastSessionNumber = 0;
    int SessionLevelStartCount = 0;

    static std::shared_ptr<InterstitialSavegame> Create() { return std::make_shared<InterstitialSavegame>(); }
};

}  // namespace qf
