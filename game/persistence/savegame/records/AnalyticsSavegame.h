#pragma once

#include <memory>

#include "engine/time/DateTimeOffset.h"

namespace qf {

// Session counting: when the player was last seen and the number of the current session.
struct AnalyticsSavegame {
    engine::time::DateTimeOffset SessionTimeoutStartedUtc;
    int LastSessionNumber = 0;

    static std::shared_ptr<AnalyticsSavegame> Create() {
        auto record = std::make_shared<AnalyticsSavegame>();
        record->SessionTimeoutStartedUtc = engine::time::DateTimeOffset::MinValue;
        record->LastSessionNumber = 0;
        return record;
    }
};

}  // namespace qf
