#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "engine/di/Container.h"
#include "game/foundation/container/ExtraArgument.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/statemachine/StateMachine.h"

namespace qf {

// Collects the driver type of each state, then builds a machine whose drivers the container
// creates. One builder may serve many machines: Build empties it for the next one.
template <class TState>
class IStateMachineBuilder {
  public:
    using DriverCreator = std::shared_ptr<StateDriver<TState>> (*)(engine::di::Container& container,
                                                                   const ExtraArguments& arguments);

    virtual ~IStateMachineBuilder() = default;

    // A second driver for the same state throws std::invalid_argument.
    template <class TDriver>
    IStateMachineBuilder& AddState(TState state) {
        static_assert(std::is_base_of_v<StateDriver<TState>, TDriver>,
                      "AddState<TDriver>: TDriver must derive from StateDriver<TState>");
        AddDriver(state, &CreateDriver<TDriver>);
        return *this;
    }

    // Each driver is created with the machine and then `extraArgs` as creation arguments,
    // matched by type to its constructor parameters (every argument must be taken); the rest
    // is injected. No state is current yet: the owner calls ChangeState for the first one.
    virtual std::shared_ptr<StateMachine<TState>> Build(const std::shared_ptr<IDisposer>& disposer,
                                                        ExtraArguments extraArgs) = 0;

    std::shared_ptr<StateMachine<TState>> Build(const std::shared_ptr<IDisposer>& disposer) {
        return Build(disposer, ExtraArguments{});
    }

  protected:
    virtual void AddDriver(TState state, DriverCreator creator) = 0;

  private:
    template <class TDriver>
    static std::shared_ptr<StateDriver<TState>> CreateDriver(engine::di::Container& container,
                                                             const ExtraArguments& arguments) {
        return InstantiateWithArguments<TDriver>(container, arguments);
    }
};

}  // namespace qf
