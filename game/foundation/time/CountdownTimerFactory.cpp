/*
 * Builds countdowns that share one time provider. The provider is checked for null once, at
 * construction; the disposer comes with each call and is checked by the countdown's own
 * constructor, which throws std::invalid_argument.
 */
#include "game/foundation/time/CountdownTimerFactory.h"

#include <stdexcept>
#include <utility>

#include "game/foundation/time/CountdownTimer.h"

namespace qf {

CountdownTimerFactory::CountdownTimerFactory(std::shared_ptr<ITimeProvider> timeProvider)
    : _timeProvider(std::move(timeProvider)) {
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
}

std::shared_ptr<ICountdownTimer> CountdownTimerFactory::Create(TimeType timeType,
                                                               std::shared_ptr<IDisposer> disposer) {
    return std::make_shared<CountdownTimer>(timeType, _timeProvider, std::move(disposer));
}

}  // namespace qf
