#pragma once

#include <chrono>
#include <optional>

#include "engine/loop/Clock.h"

namespace engine::loop {

// The headless clock: every reading (monotonic and UTC) advances by exactly one step per frame from
// the UTC time at start, so a run is repeatable.
class VirtualClock final : public IClock {
  public:
    // Throws std::invalid_argument unless frameSeconds is a positive number.
    explicit VirtualClock(double frameSeconds = 1.0 / 60,
                          std::optional<std::chrono::system_clock::time_point> utcStart = std::nullopt);

    void BeginFrame() override { _elapsed += _step; }
    std::chrono::nanoseconds Now() const override { return _elapsed; }
    std::chrono::system_clock::time_point UtcNow() const override;

    // Moves every reading as a span of real time would, without a frame: a test pauses the
    // application, advances, and resumes to simulate time spent in the background.
    void AdvancePausedTime(double seconds);

    std::chrono::nanoseconds Step() const noexcept { return _step; }
    std::chrono::system_clock::time_point UtcStart() const noexcept { return _utcStart; }

  private:
    std::chrono::nanoseconds _step;
    std::chrono::nanoseconds _elapsed{0};
    std::chrono::system_clock::time_point _utcStart;
};

}  // namespace engine::loop
