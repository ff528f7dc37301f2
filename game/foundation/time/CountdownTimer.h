/*
 * Declares a countdown that keeps its writable reactive values private and hands out read-only
 * views of them. The running flag and the pause flag are separate: ticks count only while the
 * first is set and the second is not.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ICountdownTimer.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/foundation/time/TimeData.h"
#include "game/foundation/time/TimeType.h"

namespace qf {

class CountdownTimer : public ICountdownTimer {
  public:
    using Interfaces = std::tuple<ICountdownTimer>;

    CountdownTimer(TimeType timeType, std::shared_ptr<ITimeProvider> timeProvider,
                   std::shared_ptr<IDisposer> disposer);
    ~CountdownTimer() override;
    // A copy would share the reactive values and the subscription, while the tick callback would
    // still point at the first object.
    CountdownTimer(const CountdownTimer&) = delete;
    CountdownTimer& operator=(const CountdownTimer&) = delete;

    engine::rx::ReadOnlyReactiveProperty<double> SecondsLeft() const override { return _secondsLeftView; }
    engine::rx::ReadOnlyReactiveProperty<float> TimerProgress() const override { return _timerProgressView; }
    engine::rx::ReadOnlyReactiveProperty<bool> IsRunning() const override { return _isRunningView; }
    engine::rx::Observable<engine::rx::Unit> OnExpire() const override { return _onExpire; }
    bool IsPaused() const override { return _isPaused; }
    void SetIsPaused(bool isPaused) override { _isPaused = isPaused; }
    void StartFromNow(double seconds) override;
    void Cancel() override;

  private:
    void OnTick(const TimeData& timeData);
    void Advance(double delta);
    void UpdateProgress();
    void Expire();

    TimeType _timeType;
    std::shared_ptr<engine::rx::ReactiveProperty<double>> _secondsLeft;
    std::shared_ptr<engine::rx::ReactiveProperty<float>> _timerProgress;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _isRunning;
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _onExpire;
    // Holds back ticks only. StartFromNow and Cancel leave it alone, so a countdown started while
    // paused shows its full time and waits.
    bool _isPaused = false;
    double _duration = 0.0;
    // Seconds counted in this run. Both published numbers derive from it: 4 of 10 gives 6 left and
    // progress 0.4.
    double _elapsed = 0.0;

    // The views are built from the values above and must stay declared after them, as members
    // initialise in declaration order.
    engine::rx::ReadOnlyReactiveProperty<double> _secondsLeftView;
    engine::rx::ReadOnlyReactiveProperty<float> _timerProgressView;
    engine::rx::ReadOnlyReactiveProperty<bool> _isRunningView;
    engine::rx::DisposablePtr _tickSubscription;
};

}  // namespace qf
