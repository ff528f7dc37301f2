#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/di/Container.h"

namespace qf {

// One creation argument whose type is only known at run time, for callers that hand a list of
// arguments through a virtual interface (the state machine builder). It is matched by its exact
// decayed type, like the container's own call arguments; a string literal travels as std::string.
class ExtraArgument {
  public:
    // Implicit on purpose, so a call site can write `{view, model}`.
    template <class A>
        requires(!std::is_same_v<std::decay_t<A>, ExtraArgument>)
    ExtraArgument(A&& value)  // NOLINT(google-explicit-constructor)
        : _type(typeid(engine::di::detail::ArgType<A>)),
          _value(std::make_shared<engine::di::detail::ArgType<A>>(std::forward<A>(value))) {}

    std::type_index Type() const { return _type; }
    void* Value() const { return _value.get(); }

  private:
    std::type_index _type;
    std::shared_ptr<void> _value;
};

using ExtraArguments = std::vector<ExtraArgument>;

// Container::Instantiate for an argument list built at run time. The arguments are copied into
// the object, never moved from, so one list can serve several constructions; every argument must
// be taken by a constructor parameter.
template <class T>
std::shared_ptr<T> InstantiateWithArguments(engine::di::Container& container, const ExtraArguments& arguments) {
    constexpr std::size_t maxArguments = 32;
    if (arguments.size() > maxArguments) throw std::invalid_argument("Too many creation arguments");
    std::vector<engine::di::detail::ArgSlot> slots;
    slots.reserve(arguments.size());
    for (const ExtraArgument& argument : arguments) slots.push_back({argument.Type(), argument.Value()});
    engine::di::detail::BuildState state{&container, slots.data(), slots.size(), false};
    engine::di::detail::BuildScope scope(nullptr, typeid(T));
    return engine::di::detail::Construct<T>(state);
}

}  // namespace qf
