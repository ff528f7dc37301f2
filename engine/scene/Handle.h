#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/di/TypeName.h"
#include "engine/scene/Object.h"

namespace engine::scene {

// A weak reference to a scene object, a component or a transform. It reads as null once its
// object is destroyed, so code may keep one across frames; raw pointers and references are only
// good for the frame they were obtained in.
template <class T>
class Handle {
  public:
    Handle() noexcept = default;
    Handle(std::nullptr_t) noexcept {}     // NOLINT(google-explicit-constructor)
    Handle(T* object) : _object(object) {  // NOLINT(google-explicit-constructor)
        if (object) _liveness = object->Liveness();
    }
    Handle(T& object) : Handle(&object) {}  // NOLINT(google-explicit-constructor)

    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Handle(const Handle<U>& other)
    noexcept  // NOLINT(google-explicit-constructor)
        : _object(other._object), _liveness(other._liveness) {}

    // Null when empty or destroyed.
    T* Get() const noexcept { return _liveness && _liveness->alive ? _object : nullptr; }

    // Throws std::logic_error when empty or destroyed, instead of touching freed memory.
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    explicit operator bool() const noexcept { return Get() != nullptr; }
    bool IsNullOrDestroyed() const noexcept { return Get() == nullptr; }
    // False for an empty handle, true for one whose object has gone.
    bool IsDestroyed() const noexcept { return _liveness && !_liveness->alive; }

    void Reset() noexcept {
        _object = nullptr;
        _liveness.reset();
    }

    friend bool operator==(const Handle& handle, std::nullptr_t) noexcept { return !handle; }

    template <class U>
    bool operator==(const Handle<U>& other) const noexcept {
        return Get() == other.Get();
    }

  private:
    template <class>
    friend class Handle;

    T& Checked() const {
        if (T* object = Get()) return *object;
        throw std::logic_error(
            std::string(_liveness ? "Access to a destroyed " : "Access through an empty handle of ") +
            di::TypeName<T>());
    }

    T* _object = nullptr;
    std::shared_ptr<const detail::Liveness> _liveness;
};

template <class U, class T>
Handle<U> HandleCast(const Handle<T>& handle) {
    return Handle<U>(dynamic_cast<U*>(handle.Get()));
}

}  // namespace engine::scene
