#pragma once

#include <chrono>

namespace engine::loop {

// Keeps frames from coming faster than a target rate: after each frame, the wait until one target
// frame has passed since the frame began. A frame that took that long already (a display's vsync
// held it back, or it was simply slow) waits nothing, so pacing never adds to vsync.
class FramePacer {
  public:
    // 0 or less: no target, frames run as fast as they come.
    void SetTargetFrameRate(int framesPerSecond) noexcept;
    int TargetFrameRate() const noexcept { return _targetFrameRate; }
    std::chrono::nanoseconds TargetFrameDuration() const noexcept { return _frameDuration; }

    // Both readings from the same monotonic clock.
    std::chrono::nanoseconds WaitAfterFrame(std::chrono::nanoseconds frameStart,
                                            std::chrono::nanoseconds now) const noexcept;

  private:
    int _targetFrameRate = 0;
    std::chrono::nanoseconds _frameDuration{0};
};

}  // namespace engine::loop
