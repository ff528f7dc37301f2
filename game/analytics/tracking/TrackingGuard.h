#pragma once

#include <exception>

#include "game/foundation/logging/ILogger.h"

namespace qf {

// Analytics never breaks what it watches: a report that fails is logged, and the economy, the
// ads or the gameplay go on.
template <class Track>
void TrackGuarded(ILogger& logger, Track track) {
    try {
        track();
    } catch (const std::exception& exception) {
        logger.Exception(exception);
    }
}

}  // namespace qf
