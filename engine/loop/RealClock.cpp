/*
 * Reads time through two replaceable functions and makes the thread sleep for frame pacing; the
 * default constructor delegates with the standard clocks.
 */
#include "engine/loop/RealClock.h"

#include <stdexcept>
#include <thread>
#include <utility>

namespace engine::loop {

RealClock::RealClock()
    : RealClock(
          [] {
              return std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::steady_clock::now().time_since_epoch());
          },
          [] { return std::chrono::system_clock::now(); }) {}

// An empty function is refused here, since calling it later would throw std::bad_function_call in
// mid-frame.
RealClock::RealClock(MonotonicSource monotonic, UtcSource utc)
    : _monotonic(std::move(monotonic)), _utc(std::move(utc)) {
    if (!_monotonic) throw std::invalid_argument("monotonic");
    if (!_utc) throw std::invalid_argument("utc");
}

void RealClock::WaitFor(std::chrono::nanoseconds span) {
    if (span > std::chrono::nanoseconds{0}) std::this_thread::sleep_for(span);
}

}  // namespace engine::loop
