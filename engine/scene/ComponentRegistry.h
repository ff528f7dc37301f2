#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/FieldList.h"

namespace engine::scene {

template <class T>
concept DescribesFields = requires(FieldList<T>& fields) {
    T::DescribeFields(fields);
};

// Content type name -> component type. Each component class registers once, either from code
// that runs at start (Register<T>) or with ENGINE_SCENE_COMPONENT in its own .cpp. The macro's
// static registrar only runs if the linker keeps that object file, which it does not for a
// component in a static library that nothing references by code: such libraries offer a
// registration function instead. Main thread only.
class ComponentRegistry {
  public:
    static ComponentRegistry& Global();

    // Idempotent for the same type and name. Throws std::logic_error when the name is taken by
    // another type or the type was registered under another name.
    template <class T>
    ComponentType& Register(std::string name) {
        static_assert(!std::is_abstract_v<T>, "only concrete component types can be registered");
        ComponentType& type = ComponentTypeOf<T>();
        if (!type.IsRegistered()) {
            std::vector<FieldInfo> fields;
            if constexpr (DescribesFields<T>) {
                FieldList<T> list(fields);
                T::DescribeFields(list);
            }
            Claim(type, std::move(name), std::move(fields));
        } else if (type.Name() != name) {
            throw std::logic_error("Component type " + type.Name() + " cannot also be registered as \"" +
                                   name + "\"");
        }
        Add(type);
        return type;
    }

    // Null for a name nobody registered here.
    ComponentType* Find(std::string_view name) const;
    std::vector<const ComponentType*> Types() const;

  private:
    void Claim(ComponentType& type, std::string name, std::vector<FieldInfo> fields);
    void Add(ComponentType& type);

    std::map<std::string, ComponentType*, std::less<>> _types;
};

}  // namespace engine::scene

// At namespace scope in the component's .cpp, inside the component's namespace, with the bare
// class name: the name in content files is the class name.
#define ENGINE_SCENE_COMPONENT(Type)                                          \
    [[maybe_unused]] static const bool engineSceneComponentRegistered##Type = \
        (::engine::scene::ComponentRegistry::Global().Register<Type>(#Type), true)
