/*
 * Keeps a ring buffer of whole-number frame rates and derives the minimum, maximum and average
 * from it. Initialize subscribes to the time provider's updates; each tick with positive real and
 * unscaled deltas then fills one slot, recomputes the statistics and publishes the new rate last,
 * so subscribers to the current rate already read matching statistics.
 */
#pragma once

#include <array>
#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "engine/rx/ReactiveProperty.h"
#include "game/foundation/probes/IFPSProvider.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/foundation/time/TimeData.h"

namespace qf {

class FPSProvider : public IFPSProvider, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IFPSProvider, engine::di::IInitializable>;

    // 60 s at 60 frames per second.
    static constexpr int KBufferFrames = 3600;

    FPSProvider(std::shared_ptr<ITimeProvider> timeProvider, std::shared_ptr<IDisposer> disposer);

    engine::rx::ReadOnlyReactiveProperty<int> CurrentFps() const override { return _currentFps; }
    int MinFps() const override { return _minFps; }
    int MaxFps() const override { return _maxFps; }
    int AverageFps() const override { return _averageFps; }

    void Initialize() override;

  private:
    void OnTick(const TimeData& time);
    // Skips slots of 0 or less, so unfilled ones don't lower the result: samples 60 and 30 alone
    // average 45.
    void Recalculate();

    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<engine::rx::ReactiveProperty<int>> _currentFps =
        std::make_shared<engine::rx::ReactiveProperty<int>>(0);
    int _minFps = 0;
    int _maxFps = 0;
    int _averageFps = 0;
    // A slot of 0 or less holds no sample.
    std::unique_ptr<std::array<int, KBufferFrames>> _samples =
        std::make_unique<std::array<int, KBufferFrames>>();
    // The next slot to write; it wraps from 3599 to 0, overwriting the oldest sample.
    int _index = 0;
};

}  // namespace qf
