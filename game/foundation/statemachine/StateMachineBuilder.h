/*
 * Gathers state and creator pairs through AddDriver, then turns them into a running machine in
 * Build. Build creates the machine first, because each driver takes it as a creation argument,
 * then the drivers, and hands over the finished table last. The pending list is the only state
 * carried between calls, and a successful Build empties it.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/ContainerError.h"
#include "game/foundation/container/ExtraArgument.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/statemachine/IStateMachineBuilder.h"
#include "game/foundation/statemachine/StateMachine.h"
#include "game/foundation/statemachine/StateMapping.h"
#include "game/foundation/statemachine/StateName.h"

namespace qf {

// Builds machines over the container it was made in (the scene's). Every machine it builds
// logs under the tag "StateMachine".
template <class TState>
class StateMachineBuilder : public IStateMachineBuilder<TState> {
  public:
    using Interfaces = std::tuple<IStateMachineBuilder<TState>>;
    using typename IStateMachineBuilder<TState>::DriverCreator;
    using IStateMachineBuilder<TState>::Build;

    StateMachineBuilder(const std::shared_ptr<engine::di::Container>& container,
                        std::shared_ptr<IDispatcher> dispatcher, const std::shared_ptr<ILogger>& logger)
        : _container(container), _dispatcher(std::move(dispatcher)) {
        // A weak pointer made from null is merely empty, so without this check the mistake would
        // surface only in Build, as an expired container.
        if (!container) throw std::invalid_argument("container");
        if (!_dispatcher) throw std::invalid_argument("dispatcher");
        if (!logger) throw std::invalid_argument("logger");
        _logger = logger->SetTag("StateMachine");
    }

    std::shared_ptr<StateMachine<TState>> Build(const std::shared_ptr<IDisposer>& disposer,
                                                ExtraArguments extraArgs) override {
        auto container = _container.lock();
        if (!container) throw engine::di::ContainerError("The state machine builder outlived its container");
        // Shared ownership is required: Setup takes a weak reference to the machine and throws
        // without one. A null disposer is rejected by the machine's constructor.
        auto machine = std::make_shared<StateMachine<TState>>(_dispatcher, disposer, _logger);

        ExtraArguments arguments;
        arguments.reserve(extraArgs.size() + 1);
        // The machine goes first, ahead of the caller's arguments. The same list is passed to
        // every creator, so each driver has to accept all of it.
        arguments.emplace_back(machine);
        for (ExtraArgument& argument : extraArgs) arguments.push_back(std::move(argument));

        typename StateMachine<TState>::StateTable table;
        for (const auto& [state, creator] : _pending) {
            table.emplace(state, std::make_shared<StateMapping<TState, StateDriver<TState>>>(
                                     state, creator(*container, arguments)));
        }
        // Per-frame calls are subscribed here, once all drivers exist. Until then the machine has
        // no states, so a driver calling ChangeState from its constructor gets a std::logic_error.
        machine->Setup(std::move(table));
        // Reached only on success: if a driver's creation throws, the registrations stay and Build
        // can be called again.
        _pending.clear();
        return machine;
    }

  protected:
    void AddDriver(TState state, DriverCreator creator) override {
        // States are compared with == here, while the machine's table orders them with <, so a
        // state type needs both. Checking now reports a duplicate at its AddState call; the
        // table's emplace would silently keep the first driver.
        auto same = [state](const auto& entry) { return entry.first == state; };
        if (std::any_of(_pending.begin(), _pending.end(), same)) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                        StateName(state));
        }
        _pending.emplace_back(state, creator);
    }

  private:
    // Drivers are created in the order their states were added.
    std::vector<std::pair<TState, DriverCreator>> _pending;
    // Weak: the builder is one of the singles of that container.
    std::weak_ptr<engine::di::Container> _container;
    std::shared_ptr<IDispatcher> _dispatcher;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
