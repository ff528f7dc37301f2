#pragma once

#include <typeindex>
#include <typeinfo>

namespace engine::di {

class Container;

// What a conditional binding sees when it is asked for.
struct InjectContext {
    // The contract being resolved.
    std::type_index contract;
    // The type whose construction asked for it; typeid(void) for a direct Resolve call.
    std::type_index objectType;
    // The container Resolve was called on.
    Container& container;

    template <class T>
    bool IsInjectedInto() const {
        return objectType == std::type_index(typeid(T));
    }
};

}  // namespace engine::di
