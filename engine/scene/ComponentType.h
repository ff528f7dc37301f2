#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/di/TypeName.h"

namespace engine::scene {

class Component;

namespace detail {
class CloneMap;
class FieldReadContext;
class JsonPath;
}  // namespace detail

// What an authored field holds. Lists hold elements of one other kind.
enum class FieldKind : unsigned char {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Vec4,
    Color,
    Enum,          // stored as its int value
    ObjectRef,     // an object of the same file (Handle<GameObject> or Handle<Transform>)
    ComponentRef,  // a component of the same file (Handle<T>)
    TemplateRef,   // a template file: its root object or a component on that root
    List,
};

const char* ToString(FieldKind kind);

// One authored field of a component type, with the type-erased operations the content loader
// and Instantiate need.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // The kind of each element for lists, else the kind itself.
    FieldKind elementKind = FieldKind::Int;
    // For component references: the component type referred to.
    std::string referencedType;

    std::function<void(Component&, const nlohmann::ordered_json&, detail::FieldReadContext&,
                       const detail::JsonPath& pointer)>
        read;
    std::function<void(const Component& from, Component& to)> copy;
    // Points references at the copies after a tree was copied; null for fields without any.
    std::function<void(Component&, const detail::CloneMap&)> remap;
};

// The per-frame hooks a component type may leave out.
enum class Hook : unsigned char { FixedUpdate = 0, Update = 1, LateUpdate = 2 };
inline constexpr int kHookCount = 3;

// Run-time description of one component class: its name in content files, how to make one and
// its authored fields. There is one per C++ type (ComponentTypeOf<T>); registering gives it its
// content name and fields.
class ComponentType {
  public:
    using Factory = std::unique_ptr<Component> (*)();

    ComponentType(std::type_index type, std::string name, Factory create);
    ComponentType(const ComponentType&) = delete;
    ComponentType& operator=(const ComponentType&) = delete;

    const std::string& Name() const noexcept { return _name; }
    std::type_index Type() const noexcept { return _type; }
    bool IsRegistered() const noexcept { return _registered; }
    const std::vector<FieldInfo>& Fields() const noexcept { return _fields; }
    const FieldInfo* FindField(std::string_view name) const;

    // Throws std::logic_error for an abstract type.
    std::unique_ptr<Component> Create() const;

    bool HasHook(Hook hook) const noexcept { return (_hooks & (1u << static_cast<unsigned>(hook))) != 0; }

  private:
    friend class ComponentRegistry;
    friend class SceneManager;

    void DropHook(Hook hook) noexcept { _hooks &= ~(1u << static_cast<unsigned>(hook)); }

    std::type_index _type;
    std::string _name;
    Factory _create;
    std::vector<FieldInfo> _fields;
    std::uint8_t _hooks = 0b111;
    bool _registered = false;
};

template <class T>
ComponentType& ComponentTypeOf() {
    static_assert(std::is_base_of_v<Component, T>,
                  "ComponentTypeOf<T>: T must derive from engine::scene::Component");
    static ComponentType type(typeid(T), di::TypeName<T>(), []() -> std::unique_ptr<Component> {
        if constexpr (std::is_abstract_v<T>) {
            return nullptr;
        } else {
            return std::make_unique<T>();
        }
    });
    return type;
}

// The content name of T when it is a concrete type, else its C++ name.
template <class T>
std::string ComponentTypeName() {
    if constexpr (std::is_abstract_v<T>) {
        return di::TypeName<T>();
    } else {
        return ComponentTypeOf<T>().Name();
    }
}

}  // namespace engine::scene
