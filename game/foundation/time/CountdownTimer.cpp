/*
 * Counts up from zero by the tick deltas of one time type and publishes the time left, the
 * fraction done and the running state as reactive values. A tick goes through OnTick to Advance,
 * which either refreshes the values or ends the run in Expire. StartFromNow takes the same path
 * with a zero delta, so a start and a tick share one expiry test.
 */
#include "game/foundation/time/CountdownTimer.h"

#include <stdexcept>
#include <utility>

#include "engine/rx/ReadOnlyReactiveProperty.h"

namespace qf {

CountdownTimer::CountdownTimer(TimeType timeType, std::shared_ptr<ITimeProvider> timeProvider,
                               std::shared_ptr<IDisposer> disposer)
    : _timeType(timeType),
      _secondsLeft(std::make_shared<engine::rx::ReactiveProperty<double>>(0.0)),
      _timerProgress(std::make_shared<engine::rx::ReactiveProperty<float>>(0.0f)),
      _isRunning(std::make_shared<engine::rx::ReactiveProperty<bool>>(false)),
      _onExpire(std::make_shared<engine::rx::Subject<engine::rx::Unit>>()),
      _secondsLeftView(engine::rx::ToReadOnly(_secondsLeft)),
      _timerProgressView(engine::rx::ToReadOnly(_timerProgress)),
      _isRunningView(engine::rx::ToReadOnly(_isRunning)) {
    if (!timeProvider) throw std::invalid_argument("timeProvider");
    if (!disposer) throw std::invalid_argument("disposer");
    disposer->Add(_secondsLeft);
    disposer->Add(_timerProgress);
    disposer->Add(_isRunning);
    disposer->Add(_onExpire);
    _tickSubscription =
        timeProvider->OnUpdate()->Subscribe([this](const TimeData& timeData) { OnTick(timeData); });
    disposer->Add(_tickSubscription);
}

// The scope may outlive the countdown; the tick callback must not reach a destroyed object.
CountdownTimer::~CountdownTimer() { _tickSubscription->Dispose(); }

void CountdownTimer::StartFromNow(double seconds) {
    _duration = seconds;
    _elapsed = 0.0;
    _isRunning->Set(true);
    // Publishes the starting values without waiting for a tick. For zero or negative seconds the
    // test 0 >= _duration already holds, so Expire runs here.
    Advance(0.0);
}

void CountdownTimer::Cancel() {
    _isRunning->Set(false);
    _duration = 0.0;
    _elapsed = 0.0;
    UpdateProgress();
}

void CountdownTimer::OnTick(const TimeData& timeData) {
    if (!_isRunning->Value() || _isPaused) return;
    Advance(timeData.GetDeltaTime(_timeType));
}

void CountdownTimer::Advance(double delta) {
    _elapsed += delta;
    if (_elapsed >= _duration) {
        Expire();
    } else {
        UpdateProgress();
    }
}

void CountdownTimer::UpdateProgress() {
    _secondsLeft->Set(_duration - _elapsed);
    // A zero duration, as after Cancel, would divide 0 by 0; progress is 0 then.
    _timerProgress->Set(_duration == 0.0 ? 0.0f : static_cast<float>(_elapsed / _duration));
}

void CountdownTimer::Expire() {
    // Drops the overshoot of the last tick: 3.2 elapsed of 3 would otherwise publish -0.2 seconds
    // left.
    _elapsed = _duration;
    UpdateProgress();
    // Cleared before the signal, so a subscriber that restarts the countdown from its expiry
    // leaves it running.
    _isRunning->Set(false);
    _onExpire->OnNext(engine::rx::Unit{});
}

}  // namespace qf
