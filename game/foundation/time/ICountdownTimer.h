#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"

namespace qf {

// A countdown on one time type. The reactive values notify on change and replay the current
// value to a new subscriber.
class ICountdownTimer {
  public:
    virtual ~ICountdownTimer() = default;

    virtual engine::rx::ReadOnlyReactiveProperty<double> SecondsLeft() const = 0;
    // 0 to 1.
    virtual engine::rx::ReadOnlyReactiveProperty<float> TimerProgress() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsRunning() const = 0;
    // One value per expiry; never on Cancel.
    virtual engine::rx::Observable<engine::rx::Unit> OnExpire() const = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetIsPaused(bool isPaused) = 0;
    // Zero or less expires within the call; a running countdown restarts.
    virtual void StartFromNow(double seconds) = 0;
    virtual void Cancel() = 0;
};

}  // namespace qf
