#pragma once

namespace qf {

// A display copy that lags behind its real value and is stepped towards it.
class IDelayedReactive {
  public:
    virtual ~IDelayedReactive() = default;

    // Catches up with the real value at once.
    virtual void Update() = 0;
    virtual void AddAmount(int amount) = 0;
    virtual void SubtractAmount(int amount) = 0;
};

}  // namespace qf
