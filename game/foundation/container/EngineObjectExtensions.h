#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace qf {

// True for null, and for a scene object, component or transform that has been destroyed.
template <class T>
bool IsNullOrDestroyed(const engine::scene::Handle<T>& obj) noexcept {
    return obj.IsNullOrDestroyed();
}

// A raw pointer to a scene object can only be asked within the frame it was destroyed in; keep a
// Handle for anything longer.
template <class T>
bool IsNullOrDestroyed(const T* obj) noexcept {
    if (!obj) return true;
    if constexpr (std::is_base_of_v<engine::scene::Object, T>) {
        return obj->IsDestroyed();
    } else if constexpr (std::is_same_v<std::remove_cv_t<T>, engine::scene::Transform>) {
        return !obj->Liveness()->alive;
    } else {
        return false;
    }
}

template <class T>
bool IsNullOrDestroyed(const std::shared_ptr<T>& obj) noexcept {
    return IsNullOrDestroyed(obj.get());
}

inline bool IsNullOrDestroyed(std::nullptr_t) noexcept { return true; }

// The same helper under its family name.
namespace EngineObjectExtensions {
using qf::IsNullOrDestroyed;
}  // namespace EngineObjectExtensions

}  // namespace qf
