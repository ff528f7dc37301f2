#pragma once

#include <memory>
#include <stdexcept>

#include "engine/task/Task.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/statemachine/StateMachine.h"

namespace qf {

// Base of every state's behaviour. Drivers are built by the container with the machine as a
// creation argument, live as long as the machine and are re-entered each time their state
// becomes current.
template <class TState>
class StateDriver {
  public:
    explicit StateDriver(const std::shared_ptr<StateMachine<TState>>& stateMachine)
        : _statMachine(stateMachine) {
        if (!stateMachine) throw std::invalid_argument("stateMachine");
    }
    virtual ~StateDriver() = default;
    StateDriver(const StateDriver&) = delete;
    StateDriver& operator=(const StateDriver&) = delete;

    virtual engine::task::Task<> Enter() { return engine::task::CompletedTask(); }
    virtual engine::task::Task<> Exit() { return engine::task::CompletedTask(); }
    virtual void Update() {}
    virtual void LateUpdate() {}

    // The machine's per-state scope: what is registered here ends when the state is left.
    std::shared_ptr<IDisposer> Disposer() const { return Machine()->StateDisposer(); }

    void ChangeState(TState state) {
        if (auto machine = _statMachine.lock()) machine->ChangeState(state);
    }

  private:
    std::shared_ptr<StateMachine<TState>> Machine() const {
        auto machine = _statMachine.lock();
        if (!machine) throw std::logic_error("The state machine of this driver is gone");
        return machine;
    }

    // Weak: the machine owns its drivers.
    std::weak_ptr<StateMachine<TState>> _statMachine;
};

}  // namespace qf
