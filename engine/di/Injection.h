#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/di/Binding.h"

namespace engine::di {

// Explicit constructor parameter list, for classes whose constructor cannot be deduced
// (overloaded constructors of equal arity, non-const reference parameters, more than eight
// parameters, parameters with unconstrained converting constructors):
//   using Inject = engine::di::Deps<IFoo, IBar, engine::di::Value<int>>;
// An entry `I` stands for std::shared_ptr<I>; std::shared_ptr<I> and std::vector<std::shared_ptr<I>>
// stand for themselves; Value<V> is a plain value parameter V; non-class types stand for themselves.
template <class... Ts>
struct Deps {};

template <class V>
struct Value {};

namespace detail {

inline constexpr std::size_t MaxDeducedParameters = 8;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class E>
struct IsSharedPtr<std::shared_ptr<E>> : std::true_type {};

template <class T>
struct IsSharedPtrVector : std::false_type {};
template <class E>
struct IsSharedPtrVector<std::vector<std::shared_ptr<E>>> : std::true_type {};

// String literals travel as std::string so that they match std::string parameters.
template <class A>
using ArgType =
    std::conditional_t<std::is_same_v<std::decay_t<A>, const char*> || std::is_same_v<std::decay_t<A>, char*>,
                       std::string, std::decay_t<A>>;

// The extra arguments of one construction and which of them have been taken.
struct BuildState {
    Container* container;
    const ArgSlot* slots;
    std::size_t count;
    // Call arguments are temporaries of the call and may be moved from; binding arguments are copied.
    bool movable;
    std::uint32_t used = 0;

    const ArgSlot* Take(std::type_index type) {
        for (std::size_t i = 0; i < count; ++i) {
            if ((used & (1u << i)) == 0 && slots[i].type == type) {
                used |= 1u << i;
                return &slots[i];
            }
        }
        return nullptr;
    }

    template <class V>
    V TakeValue(const ArgSlot& slot) {
        auto* value = static_cast<V*>(slot.value);
        if constexpr (std::is_copy_constructible_v<V>) {
            if (!movable) return *value;
        }
        return std::move(*value);
    }

    // Throws when an extra argument matched no parameter of the type built.
    void CheckAllUsed(std::type_index built) const;
};

template <class U>
U ProvideParameter(BuildState& state);

// Converts to whatever a constructor parameter asks for; never to the class itself or a base
// of it, so copy and move constructors and aggregate bases stay out of overload resolution.
template <class T>
struct AnyArg {
    BuildState* state;

    template <class U, class = std::enable_if_t<!std::is_base_of_v<std::remove_cv_t<U>, T> &&
                                                !std::is_same_v<std::remove_cv_t<U>, T>>>
    operator U() const {
        return ProvideParameter<U>(*state);
    }
};

template <class T, std::size_t>
using AnyArgAt = AnyArg<T>;

template <class T, std::size_t... Is>
constexpr bool ConstructibleWith(std::index_sequence<Is...>) {
    return std::is_constructible_v<T, AnyArgAt<T, Is>...>;
}

// The largest number of parameters (up to eight) T can be built from; -1 if none.
template <class T, std::size_t N = MaxDeducedParameters>
constexpr int DeducedArity() {
    if constexpr (ConstructibleWith<T>(std::make_index_sequence<N>{})) {
        return static_cast<int>(N);
    } else if constexpr (N == 0) {
        return -1;
    } else {
        return DeducedArity<T, N - 1>();
    }
}

template <class T, class = void>
struct HasInject : std::false_type {};
template <class T>
struct HasInject<T, std::void_t<typename T::Inject>> : std::true_type {};

template <class T, class = void>
struct HasInterfaces : std::false_type {};
template <class T>
struct HasInterfaces<T, std::void_t<typename T::Interfaces>> : std::true_type {};

template <class E>
struct DepParameter {
    using type = std::conditional_t<std::is_class_v<E>, std::shared_ptr<E>, E>;
};
template <class E>
struct DepParameter<std::shared_ptr<E>> {
    using type = std::shared_ptr<E>;
};
template <class E>
struct DepParameter<std::vector<std::shared_ptr<E>>> {
    using type = std::vector<std::shared_ptr<E>>;
};
template <class V>
struct DepParameter<Value<V>> {
    using type = V;
};

template <class P>
struct TypedArg {
    BuildState* state;
    operator P() const { return ProvideParameter<P>(*state); }
};

// Constructs with braces so that parameters are provided left to right: two extra arguments
// of one type reach the parameters in call order. One allocation, like make_shared.
template <class T>
struct BraceAllocator {
    using value_type = T;
    BraceAllocator() = default;
    template <class U>
    BraceAllocator(const BraceAllocator<U>&) {}
    T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
    void deallocate(T* p, std::size_t n) { std::allocator<T>{}.deallocate(p, n); }
    template <class U, class... A>
    void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U{std::forward<A>(args)...};
    }
    template <class U>
    bool operator==(const BraceAllocator<U>&) const {
        return true;
    }
};

template <class T, std::size_t... Is>
std::shared_ptr<T> ConstructDeduced(BuildState& state, std::index_sequence<Is...>) {
    return std::allocate_shared<T>(BraceAllocator<T>{}, AnyArgAt<T, Is>{&state}...);
}

template <class T, class... Ts>
std::shared_ptr<T> ConstructListed(BuildState& state, Deps<Ts...>*) {
    return std::allocate_shared<T>(BraceAllocator<T>{}, TypedArg<typename DepParameter<Ts>::type>{&state}...);
}

template <class T>
constexpr bool IsConstructible() {
    if constexpr (HasInject<T>::value) {
        return true;
    } else {
        return DeducedArity<T>() >= 0;
    }
}

template <class T>
std::shared_ptr<T> Construct(BuildState& state) {
    static_assert(!std::is_abstract_v<T>, "cannot construct an abstract type");
    std::shared_ptr<T> object;
    if constexpr (HasInject<T>::value) {
        object = ConstructListed<T>(state, static_cast<typename T::Inject*>(nullptr));
    } else {
        constexpr int arity = DeducedArity<T>();
        static_assert(arity >= 0,
                      "cannot deduce a constructor (at most 8 parameters, one constructor per arity): "
                      "add `using Inject = engine::di::Deps<...>;`");
        object = ConstructDeduced<T>(state, std::make_index_sequence<static_cast<std::size_t>(arity)>{});
    }
    state.CheckAllUsed(typeid(T));
    return object;
}

template <class T>
std::shared_ptr<void> ConstructForBinding(Binding& binding, Container& owner) {
    const ArgumentPack* pack = binding.arguments.get();
    BuildState state{&owner, pack ? pack->Slots() : nullptr, pack ? pack->Count() : 0, false};
    return Construct<T>(state);
}

}  // namespace detail
}  // namespace engine::di
