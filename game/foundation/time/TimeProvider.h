#pragma once

#include <memory>
#include <tuple>

#include "engine/loop/FrameLoop.h"
#include "engine/rx/Subject.h"
#include "engine/time/DateTimeOffset.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/foundation/time/ITimeUpdater.h"
#include "game/foundation/time/TimeData.h"

namespace qf {

// Reads the current frame loop's clock, so a headless run with its virtual clock is repeatable.
// Wall-clock deltas never run backwards: a clock set back counts as no time passing.
class TimeProvider : public ITimeProvider, public ITimeUpdater {
  public:
    using Interfaces = std::tuple<ITimeProvider, ITimeUpdater>;

    // Over engine::loop::FrameLoop::Current(), which must outlive the provider.
    TimeProvider();

    float DeltaTime() const override { return _loop->DeltaTime(); }
    float UnscaledDeltaTime() const override { return _loop->UnscaledDeltaTime(); }
    float RealtimeSinceStartup() const override { return static_cast<float>(_loop->RealtimeSinceStartup()); }
    engine::time::DateTimeOffset UtcNow() const override { return _utcNow; }
    engine::rx::Observable<TimeData> OnUpdate() const override { return _onUpdate; }

    void OnApplicationPause(bool paused) override;
    void Update() override;

  private:
    engine::time::DateTimeOffset ReadClock() const;
    // Seconds from the cached instant to `now`, never negative; the cache becomes `now`.
    float AdvanceTo(const engine::time::DateTimeOffset& now);

    engine::loop::FrameLoop* _loop;
    std::shared_ptr<engine::rx::Subject<TimeData>> _onUpdate;
    engine::time::DateTimeOffset _utcNow;
    bool _paused = false;
};

}  // namespace qf
