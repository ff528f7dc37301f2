#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/di/Container.h"

namespace engine::di {

namespace detail {
template <class A, class T>
concept OtherThan = !std::is_same_v<std::decay_t<A>, T>;
}  // namespace detail

// One creation argument whose type is only known at run time, for callers that hand a list of
// arguments through a virtual interface. It is matched by its exact
// decayed type, like the container's own call arguments; a string literal travels as std::string.
class RuntimeArgument {
  public:
    // Implicit on purpose, so a call site can write `{view, model}`.
    template <detail::OtherThan<RuntimeArgument> A>
    RuntimeArgument(A&& value)  // NOLINT(google-explicit-constructor)
        : _type(typeid(detail::ArgType<A>)),
          _value(std::make_shared<detail::ArgType<A>>(std::forward<A>(value))) {}

    std::type_index Type() const { return _type; }
    void* Value() const { return _value.get(); }

  private:
    std::type_index _type;
    std::shared_ptr<void> _value;
};

using RuntimeArguments = std::vector<RuntimeArgument>;

// Container::Instantiate for an argument list built at run time. The arguments are copied into
// the object, never moved from, so one list can serve several constructions; every argument must
// be taken by a constructor parameter.
template <class T>
std::shared_ptr<T> InstantiateWithArguments(Container& container, const RuntimeArguments& arguments) {
    constexpr std::size_t maxArguments = 32;
    if (arguments.size() > maxArguments) throw std::invalid_argument("Too many creation arguments");
    std::vector<detail::ArgSlot> slots;
    slots.reserve(arguments.size());
    for (const RuntimeArgument& argument : arguments) slots.push_back({argument.Type(), argument.Value()});
    detail::BuildState state{&container, slots.data(), slots.size(), false};
    detail::BuildScope scope(nullptr, typeid(T));
    return detail::Construct<T>(state);
}

}  // namespace engine::di
