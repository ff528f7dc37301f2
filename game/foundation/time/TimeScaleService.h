#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "engine/rx/Disposable.h"
#include "game/foundation/time/ITimeScaleService.h"

namespace engine::loop {
class FrameLoop;
}

namespace qf {

// Writes the product of the live requests into the frame loop at every change, and 1 when it is
// disposed with its context. Main thread only; must be owned by a std::shared_ptr.
class TimeScaleService final : public ITimeScaleService,
                               public engine::rx::IDisposable,
                               public std::enable_shared_from_this<TimeScaleService> {
  public:
    using Interfaces = std::tuple<ITimeScaleService, engine::rx::IDisposable>;

    // Over engine::loop::FrameLoop::Current() at each change.
    TimeScaleService() = default;
    // Over this loop, which must outlive the service; for tests.
    explicit TimeScaleService(engine::loop::FrameLoop& loop) : _loop(&loop) {}

    float TimeScale() const override;
    std::shared_ptr<ITimeScaleRequest> Request(TimeScaleLayer layer, float scale) override;
    bool HasRequest(TimeScaleLayer layer) const override;
    void Reset() override;

    void Dispose() override { Reset(); }

  private:
    class Entry;

    void Remove(const Entry& entry);
    void Apply() const;

    engine::loop::FrameLoop* _loop = nullptr;
    std::vector<std::shared_ptr<Entry>> _requests;
};

}  // namespace qf
