#pragma once

#include <concepts>
#include <string>
#include <type_traits>

namespace qf {

namespace state_name_detail {

// Hides every ToString of the enclosing namespaces, so only the one found next to the state
// type (by argument-dependent lookup) is taken.
void ToString() = delete;

template <class TState>
concept HasToString = requires(const TState& state) {
    { ToString(state) } -> std::convertible_to<std::string>;
};

template <class TState>
std::string Name(const TState& state) {
    if constexpr (HasToString<TState>) {
        return ToString(state);
    } else if constexpr (std::is_enum_v<TState>) {
        return std::to_string(static_cast<std::underlying_type_t<TState>>(state));
    } else {
        return std::to_string(state);
    }
}

}  // namespace state_name_detail

// The name of a state in error messages: a `ToString(TState)` declared beside the state type
// if there is one, otherwise its number.
template <class TState>
std::string StateName(const TState& state) {
    return state_name_detail::Name(state);
}

}  // namespace qf
