#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/di/Binder.h"
#include "engine/di/Binding.h"
#include "engine/di/BuildStack.h"
#include "engine/di/ContainerError.h"
#include "engine/di/Injection.h"

namespace engine::di {

class Context;

// Contracts (types, keyed by std::type_index) bound to how their objects are made. A contract
// not bound here is looked up in the parent chain; the nearest container that binds it wins.
//
// Constructor injection deduces the parameters of the constructor with the most parameters
// (up to eight). Supported parameter forms:
//   std::shared_ptr<I>, const std::shared_ptr<I>&      resolved as I (an extra argument of exactly
//                                                       that shared_ptr type is taken first)
//   std::shared_ptr<Container>                          the container doing the construction: the
//                                                       one holding the binding, or the one
//                                                       Instantiate was called on
//   std::vector<std::shared_ptr<I>> (also const&)       every binding of I (ResolveAll)
//   values and const references to values (int, enums, std::string, std::function, records)
//                                                       an extra argument of that exact type, else a
//                                                       binding of that value type (copied)
// Not supported: non-const lvalue references, classes with unconstrained converting constructor
// templates, two constructors of the same arity: list those with `using Inject = Deps<...>`.
//
// Objects a container makes may hold the container (std::shared_ptr<Container>); that cycle is
// broken by DropInstances, which the owning Context calls when it is disposed. Main thread only.
class Container : public std::enable_shared_from_this<Container> {
    struct Passkey {};

  public:
    // What a resolution yields: the owner of the object and the pointer to the asked contract.
    struct Resolved {
        std::shared_ptr<void> owner;
        void* pointer = nullptr;
    };

    Container(Passkey, std::shared_ptr<Container> parent);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    static std::shared_ptr<Container> Create();
    // A child whose misses go to this container. It starts with its own copy of every binding
    // marked CopyIntoAllSubContainers that exists at this moment.
    std::shared_ptr<Container> CreateSubContainer();
    const std::shared_ptr<Container>& Parent() const { return _parent; }

    template <class... C>
    Binder<C...> Bind() {
        return Binder<C...>(AddBinding({std::type_index(typeid(C))...}));
    }

    template <class T>
    Binder<T> BindSelf() {
        return Bind<T>().ToSelf();
    }

    template <class T>
    Binder<T> BindInstance(std::shared_ptr<T> instance) {
        return Bind<T>().FromInstance(std::move(instance));
    }

    // Every interface T lists in `using Interfaces = std::tuple<...>;`, to T built by injection.
    // Use FromInstance/FromMethod on the result for a T that cannot be built.
    template <class T>
    auto BindInterfacesTo() {
        static_assert(
            detail::HasInterfaces<T>::value,
            "BindInterfacesTo<T>: T must list its interfaces: `using Interfaces = std::tuple<...>;`");
        return BindList<T>(static_cast<typename T::Interfaces*>(nullptr));
    }

    template <class T>
    auto BindInterfacesAndSelfTo() {
        static_assert(
            detail::HasInterfaces<T>::value,
            "BindInterfacesAndSelfTo<T>: T must list its interfaces: `using Interfaces = std::tuple<...>;`");
        return BindList<T, T>(static_cast<typename T::Interfaces*>(nullptr));
    }

    // Throws ContainerError naming the contract and what was being built when nothing binds T.
    template <class T>
    std::shared_ptr<T> Resolve() {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Container>) {
            return shared_from_this();
        } else {
            return Cast<T>(ResolveRaw(detail::KeyOf<T>(), true));
        }
    }

    // Null when nothing binds T; failures while building a bound T still throw.
    template <class T>
    std::shared_ptr<T> TryResolve() {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Container>) {
            return shared_from_this();
        } else {
            return Cast<T>(ResolveRaw(detail::KeyOf<T>(), false));
        }
    }

    // Every binding of T whose condition holds: this container's in binding order, then each
    // parent's. A sub-container's copy of a binding stands in for the original.
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll() {
        std::vector<std::shared_ptr<T>> all;
        for (Resolved& resolved : ResolveAllRaw(detail::KeyOf<T>()))
            all.push_back(Cast<T>(std::move(resolved)));
        return all;
    }

    // Builds a T (not bound, not kept): extra arguments first, by exact decayed type, each used
    // once and in call order; everything else from this container. Unused arguments are an error.
    template <class T, class... A>
    std::shared_ptr<T> Instantiate(A&&... arguments) {
        static_assert(sizeof...(A) <= 32, "Instantiate: too many arguments");
        std::tuple<detail::ArgType<A>...> values(std::forward<A>(arguments)...);
        auto slots = std::apply(
            [](auto&... value) {
                return std::array<detail::ArgSlot, sizeof...(A)>{
                    detail::ArgSlot{typeid(std::remove_cvref_t<decltype(value)>), &value}...};
            },
            values);
        detail::BuildState state{this, slots.data(), slots.size(), true};
        detail::BuildScope scope(nullptr, typeid(T));
        return detail::Construct<T>(state);
    }

    // One contract of one binding made in this container (its parents' are not listed), and the
    // class the binding builds or was given.
    struct BoundContract {
        std::type_index contract;
        std::type_index concrete;
    };
    // In binding order; a binding with several contracts lists each of them.
    std::vector<BoundContract> BoundContracts() const;

    // Bound here or in a parent, whatever the conditions.
    template <class T>
    bool HasBinding() const {
        return HasBindingRaw(detail::KeyOf<T>());
    }

    // Releases every instance this container made (last made, first released) and refuses
    // further resolution from it.
    void DropInstances();
    bool IsDropped() const { return _dropped; }

    // The type-erased core that the templates above and the injection machinery use.
    Resolved ResolveRaw(const detail::TypeKey& contract, bool required);
    std::vector<Resolved> ResolveAllRaw(const detail::TypeKey& contract);
    bool HasBindingRaw(const detail::TypeKey& contract) const;

  private:
    friend class Context;

    struct ContractRef {
        detail::Binding* binding;
        std::size_t index;
    };

    struct Created {
        std::shared_ptr<void> instance;
        detail::Hooks hooks;
    };

    template <class T>
    static std::shared_ptr<T> Cast(Resolved resolved) {
        if (!resolved.owner) return nullptr;
        return std::shared_ptr<T>(std::move(resolved.owner), static_cast<T*>(resolved.pointer));
    }

    template <class T, class... Extra, class... C>
    auto BindList(std::tuple<C...>*) {
        Binder<C..., Extra...> binder = Bind<C..., Extra...>();
        if constexpr (detail::IsConstructible<T>()) binder.template To<T>();
        return binder;
    }

    detail::Binding& AddBinding(std::vector<std::type_index> contracts);
    void Register(detail::Binding& binding);
    const ContractRef* Select(const std::vector<ContractRef>& candidates, const detail::TypeKey& contract);
    Resolved Produce(detail::Binding& binding, std::size_t contractIndex);
    // Makes the binding's object: its single instance (created once) or a new transient one.
    std::shared_ptr<void> Materialize(detail::Binding& binding);
    void Track(std::shared_ptr<void> instance, detail::Hooks hooks);
    void ThrowIfDropped(const detail::TypeKey& contract) const;

    std::shared_ptr<Container> _parent;
    std::vector<std::unique_ptr<detail::Binding>> _bindings;
    std::unordered_map<detail::TypeKey, std::vector<ContractRef>, detail::TypeKeyHash> _contracts;
    // Single instances in creation order, with their hooks: disposal runs backwards over it.
    std::vector<Created> _created;
    bool _dropped = false;
};

namespace detail {

template <class U>
U ProvideParameter(BuildState& state) {
    using V = std::remove_cv_t<U>;
    if (const ArgSlot* slot = state.Take(typeid(V))) return state.TakeValue<V>(*slot);
    if constexpr (IsSharedPtr<V>::value) {
        using E = typename V::element_type;
        if constexpr (std::is_same_v<std::remove_cv_t<E>, Container>) {
            return state.container->shared_from_this();
        } else {
            Container::Resolved resolved = state.container->ResolveRaw(KeyOf<E>(), true);
            return V(std::move(resolved.owner), static_cast<E*>(resolved.pointer));
        }
    } else if constexpr (IsSharedPtrVector<V>::value) {
        return state.container->ResolveAll<typename V::value_type::element_type>();
    } else if constexpr (std::is_copy_constructible_v<V>) {
        Container::Resolved resolved = state.container->ResolveRaw(KeyOf<V>(), true);
        return *static_cast<V*>(resolved.pointer);
    } else {
        throw ContainerError(TypeName<V>() + " cannot be copied from a binding; pass it as an argument" +
                             BuildScope::DescribeChain());
    }
}

}  // namespace detail
}  // namespace engine::di
