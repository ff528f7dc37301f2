#pragma once

#include <memory>

#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ICountdownTimer.h"
#include "game/foundation/time/TimeType.h"

namespace qf {

class ICountdownTimerFactory {
  public:
    virtual ~ICountdownTimerFactory() = default;

    // The countdown stops receiving ticks when `disposer` ends.
    virtual std::shared_ptr<ICountdownTimer> Create(TimeType timeType,
                                                    std::shared_ptr<IDisposer> disposer) = 0;
};

}  // namespace qf
