#pragma once

#include <chrono>
#include <functional>

#include "engine/loop/Clock.h"

namespace engine::loop {

// The windowed clock: steady_clock for frame deltas, system_clock for UTC. The sources can be
// replaced so a test can make the clock jump.
class RealClock final : public IClock {
  public:
    using MonotonicSource = std::function<std::chrono::nanoseconds()>;
    using UtcSource = std::function<std::chrono::system_clock::time_point()>;

    RealClock();
    RealClock(MonotonicSource monotonic, UtcSource utc);

    std::chrono::nanoseconds Now() const override { return _monotonic(); }
    std::chrono::system_clock::time_point UtcNow() const override { return _utc(); }
    void WaitFor(std::chrono::nanoseconds span) override;

  private:
    MonotonicSource _monotonic;
    UtcSource _utc;
};

}  // namespace engine::loop
