#pragma once

#include <tuple>

#include "game/foundation/time/ILocalTimeZone.h"

namespace qf {

// The zone the device is set to (or the one the tests and debug tools put the process in), read
// from the time-zone database at every call.
class DeviceLocalTimeZone : public ILocalTimeZone {
  public:
    using Interfaces = std::tuple<ILocalTimeZone>;

    engine::time::DateTimeOffset ToLocal(const engine::time::DateTimeOffset& instant) const override {
        return instant.ToLocalTime();
    }
    engine::time::DateTimeOffset MidnightAfter(const engine::time::DateTimeOffset& instant) const override {
        return engine::time::DateTimeOffset::LocalMidnightAfter(instant);
    }
};

}  // namespace qf
