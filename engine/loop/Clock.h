#pragma once

#include <chrono>

namespace engine::loop {

// What the frame loop reads its time from. Frame deltas are differences of Now(); a reading that
// goes backwards counts as no time passing.
class IClock {
  public:
    virtual ~IClock() = default;

    // Called once per frame, before the time step reads the clock. A virtual clock moves here.
    virtual void BeginFrame() {}

    virtual std::chrono::nanoseconds Now() const = 0;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;

    // Holds the loop back for frame pacing. Only a clock that follows real time waits; the default
    // returns at once, so headless frames run back to back whatever the target frame rate.
    virtual void WaitFor(std::chrono::nanoseconds span) { (void)span; }
};

}  // namespace engine::loop
