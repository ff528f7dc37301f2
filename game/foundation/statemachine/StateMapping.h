#pragma once

#include <memory>
#include <utility>

namespace qf {

// One state of a machine and the driver that behaves for it.
template <class TState, class TDriver>
class StateMapping {
  public:
    StateMapping(TState state, std::shared_ptr<TDriver> driver) : _state(state), _driver(std::move(driver)) {}

    TState State() const { return _state; }
    const std::shared_ptr<TDriver>& Driver() const { return _driver; }

  private:
    TState _state;
    std::shared_ptr<TDriver> _driver;
};

}  // namespace qf
