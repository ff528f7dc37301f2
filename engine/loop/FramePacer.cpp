/*
 * Turns a target rate into a frame duration and reports how much of it a finished frame has left,
 * without sleeping itself.
 */
#include "engine/loop/FramePacer.h"

#include <algorithm>

namespace engine::loop {

void FramePacer::SetTargetFrameRate(int framesPerSecond) noexcept {
    _targetFrameRate = std::max(0, framesPerSecond);
    // The division truncates: 60 gives 16,666,666 ns. A frame that took 10 ms then waits 6,666,666
    // ns.
    _frameDuration = _targetFrameRate > 0 ? std::chrono::nanoseconds(1'000'000'000LL / _targetFrameRate)
                                          : std::chrono::nanoseconds{0};
}

std::chrono::nanoseconds FramePacer::WaitAfterFrame(std::chrono::nanoseconds frameStart,
                                                    std::chrono::nanoseconds now) const noexcept {
    if (_targetFrameRate <= 0) return std::chrono::nanoseconds{0};
    const std::chrono::nanoseconds taken = std::max(std::chrono::nanoseconds{0}, now - frameStart);
    return std::max(std::chrono::nanoseconds{0}, _frameDuration - taken);
}

}  // namespace engine::loop
