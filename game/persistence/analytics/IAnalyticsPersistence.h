#pragma once

#include <memory>

#include "engine/rx/ReactiveProperty.h"
#include "engine/time/DateTimeOffset.h"

namespace qf {

// The saved session state: when the player was last seen in a session, and the number of the
// current session (0 before the first).
class IAnalyticsPersistence {
  public:
    virtual ~IAnalyticsPersistence() = default;

    virtual engine::time::DateTimeOffset SessionTimeoutStartedUtc() const = 0;
    virtual void SetSessionTimeoutStartedUtc(engine::time::DateTimeOffset value) = 0;
    virtual std::shared_ptr<engine::rx::ReactiveProperty<int>> SessionNumber() const = 0;
};

}  // namespace qf
