#pragma once

#include <string>
#include <typeindex>

namespace engine::di {

// Readable C++ name of a type, for error messages.
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

}  // namespace engine::di
