#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"

namespace qf {

// The frame rate over the last minute of play. Each statistic is 0 until a frame was measured.
class IFPSProvider {
  public:
    virtual ~IFPSProvider() = default;

    virtual engine::rx::ReadOnlyReactiveProperty<int> CurrentFps() const = 0;
    virtual int MinFps() const = 0;
    virtual int MaxFps() const = 0;
    virtual int AverageFps() const = 0;
};

}  // namespace qf
