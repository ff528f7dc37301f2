#pragma once

#include <memory>

namespace qf {

// One-time switches of the rate-us flow.
struct FlagsSavegame {
    bool RateUsTriggered = false;
    bool RateUsReviewTriggered = false;

    static std::shared_ptr<FlagsSavegame> Create() { return std::make_shared<FlagsSavegame>(); }
};

}  // namespace qf
