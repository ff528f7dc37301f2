#pragma once

#include <string>

#include "engine/services/IAttribution.h"

namespace qf {

// The attribution service's authored settings. The app token is authored as a placeholder and
// resolved from the local secrets when the settings are loaded.
struct AdjustSettings {
    std::string AppToken;
    engine::services::AttributionLogLevel LogLevel = engine::services::AttributionLogLevel::Info;
    bool SendInBackground = false;
    bool EventBuffering = false;
    bool LaunchDeferredDeeplink = true;
};

}  // namespace qf
