#pragma once

#include "engine/time/DateTimeOffset.h"

namespace qf {

// The device's time zone, for what counts in local days.
class ILocalTimeZone {
  public:
    virtual ~ILocalTimeZone() = default;

    // The same instant at the zone's offset then.
    virtual engine::time::DateTimeOffset ToLocal(const engine::time::DateTimeOffset& instant) const = 0;
    // The instant of the local midnight that begins the calendar day after the instant's local
    // day, through the zone's rules: across a DST change that day is 23 or 25 hours long.
    virtual engine::time::DateTimeOffset MidnightAfter(const engine::time::DateTimeOffset& instant) const = 0;
};

}  // namespace qf
