#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/di/InjectContext.h"
#include "engine/di/Lifecycle.h"
#include "engine/rx/Disposable.h"

namespace engine::di {

class Container;

namespace detail {

// Instances are kept type-erased as a pointer to their concrete type; each contract gets its
// own adjustment so that multiple inheritance hands out the right sub-object.
using Upcast = void* (*)(void*);

template <class From, class To>
void* UpcastTo(void* object) {
    return const_cast<std::remove_cv_t<To>*>(static_cast<To*>(static_cast<From*>(object)));
}

struct Hooks {
    IInitializable* initializable = nullptr;
    ITickable* tickable = nullptr;
    ILateTickable* lateTickable = nullptr;
    rx::IDisposable* disposable = nullptr;

    bool Any() const { return initializable || tickable || lateTickable || disposable; }
};

// Cross-casts as well, so an object bound through an interface still gets its other hooks.
template <class X>
Hooks HooksOf(void* object) {
    Hooks hooks;
    if constexpr (std::is_polymorphic_v<X>) {
        auto* typed = static_cast<X*>(object);
        hooks.initializable = dynamic_cast<IInitializable*>(typed);
        hooks.tickable = dynamic_cast<ITickable*>(typed);
        hooks.lateTickable = dynamic_cast<ILateTickable*>(typed);
        hooks.disposable = dynamic_cast<rx::IDisposable*>(typed);
    }
    return hooks;
}

template <class X>
constexpr bool HasStaticHooks = std::is_base_of_v<IInitializable, X> || std::is_base_of_v<ITickable, X> ||
                                std::is_base_of_v<ILateTickable, X> || std::is_base_of_v<rx::IDisposable, X>;

// A contract's type with its hash worked out once: hashing a std::type_index hashes the
// mangled name, which would otherwise dominate a resolution.
struct TypeKey {
    explicit TypeKey(std::type_index type) : type(type), hash(type.hash_code()) {}
    bool operator==(const TypeKey& other) const { return hash == other.hash && type == other.type; }

    std::type_index type;
    std::size_t hash;
};

struct TypeKeyHash {
    std::size_t operator()(const TypeKey& key) const noexcept { return key.hash; }
};

template <class T>
const TypeKey& KeyOf() {
    static const TypeKey key(typeid(T));
    return key;
}

// One extra construction argument: its exact decayed type and where its value lives.
struct ArgSlot {
    std::type_index type;
    void* value;
};

// The arguments of WithArguments; immutable, shared by the copies of a binding.
class ArgumentPack {
  public:
    virtual ~ArgumentPack() = default;
    const ArgSlot* Slots() const { return _slots.data(); }
    std::size_t Count() const { return _slots.size(); }

  protected:
    std::vector<ArgSlot> _slots;
};

template <class... A>
class ArgumentPackOf final : public ArgumentPack {
  public:
    template <class... U>
    explicit ArgumentPackOf(U&&... values) : _values(std::forward<U>(values)...) {
        std::apply(
            [this](auto&... value) {
                (_slots.push_back(ArgSlot{typeid(std::remove_cvref_t<decltype(value)>), &value}), ...);
            },
            _values);
    }
    ArgumentPackOf(const ArgumentPackOf&) = delete;
    ArgumentPackOf& operator=(const ArgumentPackOf&) = delete;

  private:
    std::tuple<A...> _values;
};

enum class Scope { Transient, Single };
enum class Source { None, New, Instance, Method };

struct Binding {
    struct Contract {
        std::type_index type;
        Upcast upcast = nullptr;
    };

    Container* owner = nullptr;
    // The binding this one was copied from (itself when not a copy): a sub-container's copy
    // hides its original from ResolveAll.
    const Binding* origin = nullptr;
    std::vector<Contract> contracts;
    Scope scope = Scope::Transient;
    Source source = Source::None;
    std::type_index concreteType = typeid(void);
    std::function<std::shared_ptr<void>(Binding& self, Container& requesting)> create;
    Hooks (*hooksOf)(void*) = nullptr;
    // The concrete type is known to have a lifecycle hook, so a context creates it at start.
    bool hasHooks = false;
    bool nonLazy = false;
    bool copyIntoSubContainers = false;
    std::function<bool(const InjectContext&)> condition;
    std::shared_ptr<const ArgumentPack> arguments;

    std::shared_ptr<void> instance;
    Hooks hooks;
};

}  // namespace detail
}  // namespace engine::di
