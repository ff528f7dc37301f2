#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "game/foundation/reactive/IDelayedReactive.h"

namespace qf {

// The lagging display copy of a reactive int behind a HUD counter.
class IIntDelayedReactive : public IDelayedReactive {
  public:
    virtual engine::rx::ReadOnlyReactiveProperty<int> DelayedAmount() const = 0;
    // The real value it follows.
    virtual engine::rx::ReadOnlyReactiveProperty<int> Amount() const = 0;
};

}  // namespace qf
