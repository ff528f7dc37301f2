#include "game/foundation/time/TimeProvider.h"

#include <algorithm>

namespace qf {

TimeProvider::TimeProvider()
    : _loop(&engine::loop::FrameLoop::Current()),
      _onUpdate(std::make_shared<engine::rx::Subject<TimeData>>()),
      _utcNow(ReadClock()) {}

void TimeProvider::Update() {
    const auto now = ReadClock();
    const float elapsed = AdvanceTo(now);
    // A loop that keeps running frames in the background must not count them as unscaled time.
    const float unscaled = _paused ? 0.0f : elapsed;
    _onUpdate->OnNext(TimeData{now, RealtimeSinceStartup(), DeltaTime(), unscaled, elapsed});
}

void TimeProvider::OnApplicationPause(bool paused) {
    _paused = paused;
    if (paused) return;
    // The whole pause arrives once, as the real delta of this tick.
    const auto now = ReadClock();
    const float elapsed = AdvanceTo(now);
    _onUpdate->OnNext(TimeData{now, RealtimeSinceStartup(), 0.0f, 0.0f, elapsed});
}

engine::time::DateTimeOffset TimeProvider::ReadClock() const {
    return engine::time::DateTimeOffset::FromTimePoint(_loop->UtcNow());
}

float TimeProvider::AdvanceTo(const engine::time::DateTimeOffset& now) {
    const double elapsed = (now - _utcNow).TotalSeconds();
    _utcNow = now;
    return static_cast<float>(std::max(0.0, elapsed));
}

}  // namespace qf
