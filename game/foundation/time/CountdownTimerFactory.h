/*
 * Declares a factory that keeps the time provider, so callers supply only a time type and a
 * disposer.
 */
#pragma once

#include <memory>
#include <tuple>

#include "game/foundation/time/ICountdownTimerFactory.h"
#include "game/foundation/time/ITimeProvider.h"

namespace qf {

class CountdownTimerFactory : public ICountdownTimerFactory {
  public:
    using Interfaces = std::tuple<ICountdownTimerFactory>;

    explicit CountdownTimerFactory(std::shared_ptr<ITimeProvider> timeProvider);

    std::shared_ptr<ICountdownTimer> Create(TimeType timeType, std::shared_ptr<IDisposer> disposer) override;

  private:
    // Not null once constructed; shared with each countdown created.
    std::shared_ptr<ITimeProvider> _timeProvider;
};

}  // namespace qf
