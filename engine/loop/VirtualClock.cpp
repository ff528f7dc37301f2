/*
 * Derives both readings from one elapsed counter that moves by whole nanoseconds, so monotonic and
 * UTC time advance together and depend on no real time after construction.
 */
#include "engine/loop/VirtualClock.h"

#include <cmath>
#include <stdexcept>

namespace engine::loop {

namespace {

// Rounds to the nearest nanosecond: 1/60 s becomes 16,666,667.
std::chrono::nanoseconds ToNanoseconds(double seconds) {
    return std::chrono::nanoseconds(std::llround(seconds * 1e9));
}

}  // namespace

VirtualClock::VirtualClock(double frameSeconds, std::optional<std::chrono::system_clock::time_point> utcStart)
    : _utcStart(utcStart.value_or(std::chrono::system_clock::now())) {
    if (!(frameSeconds > 0) || !std::isfinite(frameSeconds)) throw std::invalid_argument("frameSeconds");
    _step = ToNanoseconds(frameSeconds);
    // A positive but tiny value such as 1e-10 rounds to zero, and the clock would never move.
    if (_step.count() == 0) throw std::invalid_argument("frameSeconds");
}

std::chrono::system_clock::time_point VirtualClock::UtcNow() const {
    return _utcStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(_elapsed);
}

void VirtualClock::AdvancePausedTime(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) throw std::invalid_argument("seconds");
    _elapsed += ToNanoseconds(seconds);
}

}  // namespace engine::loop
