#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/di/Binding.h"
#include "engine/di/ContainerError.h"
#include "engine/di/Injection.h"
#include "engine/di/TypeName.h"

namespace engine::di {

// Fluent set-up of one binding of the contracts C...; the binding already sits in its
// container, the binder only edits it. Every call returns the binder for chaining.
// Transient unless AsSingle; FromInstance is always single. A binding left without a target
// (To, ToSelf, FromInstance, FromMethod) fails when its context runs or when it is resolved.
template <class... C>
class Binder {
    static_assert(sizeof...(C) > 0, "a binding needs at least one contract");

  public:
    explicit Binder(detail::Binding& binding) : _binding(&binding) {}

    // Built by constructor injection, from the binding's container.
    template <class X>
    Binder To() {
        static_assert((std::is_convertible_v<X*, C*> && ...), "To<X>: X must derive from every contract");
        static_assert(!std::is_abstract_v<X>, "To<X>: X must be a concrete type");
        static_assert(detail::IsConstructible<X>(),
                      "To<X>: cannot deduce X's constructor; add `using Inject = engine::di::Deps<...>;`");
        SetConcrete<X>(detail::Source::New);
        _binding->create = [](detail::Binding& self, Container&) {
            return detail::ConstructForBinding<X>(self, *self.owner);
        };
        _binding->hasHooks = detail::HasStaticHooks<X>;
        return *this;
    }

    Binder ToSelf() {
        static_assert(sizeof...(C) == 1, "ToSelf needs exactly one contract");
        return To<C...>();
    }

    // The given object, for every contract; always single.
    template <class X>
    Binder FromInstance(std::shared_ptr<X> instance) {
        static_assert((std::is_convertible_v<X*, C*> && ...),
                      "FromInstance: the instance must derive from every contract");
        if (!instance) throw ContainerError("FromInstance of " + TypeName<X>() + " with a null instance");
        RejectArguments();
        SetConcrete<X>(detail::Source::Instance);
        _binding->hasHooks = detail::HooksOf<X>(instance.get()).Any();
        _binding->create = [object = std::shared_ptr<void>(std::move(instance))](
                               detail::Binding&, Container&) { return object; };
        _binding->scope = detail::Scope::Single;
        return *this;
    }

    // Calls method(requesting container) on each resolution (once when single); the requesting
    // container is the one Resolve was called on, so the method sees that context's bindings.
    template <class F>
    Binder FromMethod(F method) {
        using Result = std::invoke_result_t<F&, Container&>;
        static_assert(detail::IsSharedPtr<std::remove_cvref_t<Result>>::value,
                      "FromMethod: the method must return a std::shared_ptr");
        using X = typename std::remove_cvref_t<Result>::element_type;
        static_assert((std::is_convertible_v<X*, C*> && ...),
                      "FromMethod: the result must derive from every contract");
        RejectArguments();
        SetConcrete<X>(detail::Source::Method);
        _binding->hasHooks = detail::HasStaticHooks<X>;
        _binding->create = [method = std::move(method)](detail::Binding&, Container& requesting) mutable {
            std::shared_ptr<X> object = method(requesting);
            if (!object) throw ContainerError("FromMethod for " + TypeName<X>() + " returned null");
            return std::shared_ptr<void>(std::move(object));
        };
        return *this;
    }

    Binder AsSingle() {
        _binding->scope = detail::Scope::Single;
        return *this;
    }

    Binder AsTransient() {
        if (_binding->source == detail::Source::Instance) {
            throw ContainerError("AsTransient on an instance binding of " + TypeName(_binding->concreteType));
        }
        _binding->scope = detail::Scope::Transient;
        return *this;
    }

    // Extra constructor arguments, matched to parameters by exact decayed type; each is copied
    // into every object the binding builds.
    template <class... A>
    Binder WithArguments(A&&... arguments) {
        static_assert((std::is_copy_constructible_v<detail::ArgType<A>> && ...),
                      "WithArguments: arguments are copied into each construction");
        static_assert(sizeof...(A) <= 32, "WithArguments: too many arguments");
        if (_binding->source == detail::Source::Instance || _binding->source == detail::Source::Method) {
            throw ContainerError("WithArguments needs a constructed binding (To/ToSelf), not one of " +
                                 TypeName(_binding->concreteType));
        }
        _binding->arguments =
            std::make_shared<detail::ArgumentPackOf<detail::ArgType<A>...>>(std::forward<A>(arguments)...);
        return *this;
    }

    // Created when the context starts, even if nothing asks for it.
    Binder NonLazy() {
        _binding->nonLazy = true;
        return *this;
    }

    // Each sub-container created afterwards gets its own copy (its own single instance, its
    // dependencies resolved from that sub-container).
    Binder CopyIntoAllSubContainers() {
        _binding->copyIntoSubContainers = true;
        return *this;
    }

    Binder When(std::function<bool(const InjectContext&)> condition) {
        _binding->condition = std::move(condition);
        return *this;
    }

    template <class T>
    Binder WhenInjectedInto() {
        return When([](const InjectContext& context) { return context.IsInjectedInto<T>(); });
    }

  private:
    template <class X>
    void SetConcrete(detail::Source source) {
        _binding->source = source;
        _binding->concreteType = typeid(X);
        _binding->hooksOf = &detail::HooksOf<X>;
        std::size_t index = 0;
        ((_binding->contracts[index++].upcast = &detail::UpcastTo<X, C>), ...);
    }

    void RejectArguments() const {
        if (_binding->arguments)
            throw ContainerError("WithArguments needs a constructed binding (To/ToSelf)");
    }

    detail::Binding* _binding;
};

}  // namespace engine::di
