/*
 * Multiplies the live speed requests into one factor and writes it to the frame loop at each
 * change. A request is an Entry shared by the caller and the service's list; changing or disposing
 * it calls back through a weak pointer, so an entry that outlives the service does nothing.
 */
#include "game/foundation/time/TimeScaleService.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/loop/FrameLoop.h"

namespace qf {

namespace {

// The negated comparison also catches NaN, which compares false with everything; infinity gets
// past it and is stopped by isfinite.
float Checked(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) throw std::invalid_argument("scale");
    return scale;
}

}  // namespace

class TimeScaleService::Entry final : public ITimeScaleRequest {
  public:
    Entry(std::weak_ptr<TimeScaleService> owner, TimeScaleLayer layer, float scale)
        : _owner(std::move(owner)), _layer(layer), _scale(scale) {}

    TimeScaleLayer Layer() const override { return _layer; }
    float Scale() const override { return _scale; }
    bool IsDisposed() const override { return _disposed; }

    void SetScale(float scale) override {
        Checked(scale);
        if (_disposed || scale == _scale) return;
        _scale = scale;
        if (auto owner = _owner.lock()) owner->Apply();
    }

    void Dispose() override {
        if (_disposed) return;
        // Set before Remove, so that a second Dispose returns early.
        _disposed = true;
        if (auto owner = _owner.lock()) owner->Remove(*this);
    }

    // The owner ended it; no write back.
    void Detach() { _disposed = true; }

  private:
    std::weak_ptr<TimeScaleService> _owner;
    TimeScaleLayer _layer;
    float _scale;
    bool _disposed = false;
};

float TimeScaleService::TimeScale() const {
    // An empty list gives 1. A slow motion of 0.3 with a hit-stop of 0 gives 0, and removing the
    // hit-stop gives 0.3 again without any saved value.
    float scale = 1.0f;
    for (const auto& request : _requests) scale *= request->Scale();
    return scale;
}

std::shared_ptr<ITimeScaleRequest> TimeScaleService::Request(TimeScaleLayer layer, float scale) {
    std::weak_ptr<TimeScaleService> owner = weak_from_this();
    // The weak pointer is empty when no std::shared_ptr owns the service; entries could then never
    // reach it.
    if (owner.expired()) throw std::logic_error("A time scale service must be owned by a std::shared_ptr");
    // Checked throws before the list is touched, so a bad factor leaves the speed as it was.
    auto entry = std::make_shared<Entry>(std::move(owner), layer, Checked(scale));
    _requests.push_back(entry);
    Apply();
    return entry;
}

bool TimeScaleService::HasRequest(TimeScaleLayer layer) const {
    return std::any_of(_requests.begin(), _requests.end(),
                       [layer](const auto& request) { return request->Layer() == layer; });
}

void TimeScaleService::Reset() {
    // Detached first: a request disposed later by its holder must not touch the next level's.
    for (const auto& request : _requests) request->Detach();
    _requests.clear();
    Apply();
}

void TimeScaleService::Remove(const Entry& entry) {
    // Matched by address, since several live requests may have the same layer and scale.
    std::erase_if(_requests, [&entry](const auto& request) { return request.get() == &entry; });
    Apply();
}

void TimeScaleService::Apply() const {
    engine::loop::FrameLoop* loop = _loop;
    if (!loop) {
        // Without a loop the change stays in the list, and the next Apply that finds one writes
        // the whole product.
        if (!engine::loop::FrameLoop::HasCurrent()) return;
        loop = &engine::loop::FrameLoop::Current();
    }
    loop->SetTimeScale(TimeScale());
}

}  // namespace qf
