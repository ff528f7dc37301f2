#pragma once

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/di/Container.h"
#include "engine/di/ContainerError.h"
#include "engine/di/Factory.h"
#include "engine/di/TypeName.h"

namespace qf {

namespace detail {

template <class TArgs, class TInterface, class TConcrete>
class CustomFactoryOf;

// The contract is a virtual base, so a nested Factory can also derive from its own factory
// interface (which derives virtually from the same contract) without restating Create.
template <class... TArgs, class TInterface, class TConcrete>
class CustomFactoryOf<std::tuple<TArgs...>, TInterface, TConcrete>
    : public virtual engine::di::IFactory<TInterface, TArgs...> {
    static_assert(std::is_convertible_v<TConcrete*, TInterface*>,
                  "CustomFactory: the concrete type must implement the contract type");

  public:
    using Interfaces = std::tuple<engine::di::IFactory<TInterface, TArgs...>>;

    // Weak: a factory is usually one of the singles of the container it builds from.
    explicit CustomFactoryOf(const std::shared_ptr<engine::di::Container>& container)
        : _container(container) {}

    std::shared_ptr<TInterface> Create(TArgs... args) override {
        auto container = _container.lock();
        if (!container) {
            throw engine::di::ContainerError("Factory of " + engine::di::TypeName<TConcrete>() +
                                             " outlived its container");
        }
        std::shared_ptr<TConcrete> created =
            container->template Instantiate<TConcrete>(std::forward<TArgs>(args)...);
        OnCreated(*created);
        return created;
    }

  protected:
    // Runs right after construction, for types with a post-construction step of their own.
    virtual void OnCreated(TConcrete&) {}

  private:
    std::weak_ptr<engine::di::Container> _container;
};

template <class Indices, class... Ts>
struct CustomFactorySplit;

template <std::size_t... Is, class... Ts>
struct CustomFactorySplit<std::index_sequence<Is...>, Ts...> {
    using List = std::tuple<Ts...>;
    static constexpr std::size_t Count = sizeof...(Ts);
    using type =
        CustomFactoryOf<std::tuple<std::tuple_element_t<Is, List>...>, std::tuple_element_t<Count - 2, List>,
                        std::tuple_element_t<Count - 1, List>>;
};

}  // namespace detail

// Base of every nested Factory: CustomFactory<TA, ..., TInterface, TConcrete> with zero to six
// creation arguments. Create builds TConcrete through the container, the caller's arguments
// matched by type to constructor parameters and everything else injected, and returns it as
// TInterface. It implements the container's factory contract of the same arity.
template <class... Ts>
class CustomFactory
    : public detail::CustomFactorySplit<std::make_index_sequence<sizeof...(Ts) - 2>, Ts...>::type {
    static_assert(
        sizeof...(Ts) >= 2 && sizeof...(Ts) <= 8,
        "CustomFactory takes zero to six argument types, then the contract, then the concrete type");
    using Base =
        typename detail::CustomFactorySplit<std::make_index_sequence<sizeof...(Ts) - 2>, Ts...>::type;

  public:
    using Base::Base;
};

}  // namespace qf
