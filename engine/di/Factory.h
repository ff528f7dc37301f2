#pragma once

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/di/Container.h"
#include "engine/di/ContainerError.h"

namespace engine::di {

// The container's factory contract: the result first, then the creation arguments.
template <class TResult, class... TArgs>
class IFactory {
  public:
    virtual ~IFactory() = default;
    virtual std::shared_ptr<TResult> Create(TArgs... args) = 0;
};

// Builds TConcrete through the container it was made in, the call's arguments matched by type to
// constructor parameters and everything else injected. A nested `Factory` class derives from it
// (`using Factory::Factory;` keeps the injected constructor) and is bound as a single.
template <class TResult, class TConcrete, class... TArgs>
class Factory : public IFactory<TResult, TArgs...> {
    static_assert(std::is_convertible_v<TConcrete*, TResult*>, "Factory: TConcrete must derive from TResult");

  public:
    using Interfaces = std::tuple<IFactory<TResult, TArgs...>>;

    // Holds the container weakly: a factory is usually one of the container's own singles.
    explicit Factory(const std::shared_ptr<Container>& container) : _container(container) {}

    std::shared_ptr<TResult> Create(TArgs... args) override {
        return GetContainer()->template Instantiate<TConcrete>(std::forward<TArgs>(args)...);
    }

  protected:
    std::shared_ptr<Container> GetContainer() const {
        auto container = _container.lock();
        if (!container)
            throw ContainerError("Factory of " + TypeName<TConcrete>() + " outlived its container");
        return container;
    }

  private:
    std::weak_ptr<Container> _container;
};

namespace detail {

template <class Indices, class... Ts>
struct FactoryOfList;

template <std::size_t... Is, class... Ts>
struct FactoryOfList<std::index_sequence<Is...>, Ts...> {
    using List = std::tuple<Ts...>;
    static constexpr std::size_t Count = sizeof...(Ts);
    using type = Factory<std::tuple_element_t<Count - 2, List>, std::tuple_element_t<Count - 1, List>,
                         std::tuple_element_t<Is, List>...>;
};

}  // namespace detail

// Factory spelled arguments first, then the result contract, then the concrete type:
// FactoryOf<int, std::string, IFoo, Foo> is a Factory<IFoo, Foo, int, std::string>. A class
// template, so a nested factory can write `using FactoryOf::FactoryOf;`.
template <class... Ts>
class FactoryOf : public detail::FactoryOfList<std::make_index_sequence<sizeof...(Ts) - 2>, Ts...>::type {
    using Base = typename detail::FactoryOfList<std::make_index_sequence<sizeof...(Ts) - 2>, Ts...>::type;

  public:
    using Base::Base;
};

}  // namespace engine::di
