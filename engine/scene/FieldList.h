/*
 * Turns a component's member pointers into FieldInfo records, through which fields can be loaded,
 * copied and remapped without knowing the component type. Add, Color and Template choose a codec
 * at compile time, and AddWith wraps that codec's static functions in closures. On loading, plain
 * values and templates are written at once, while references within the file are assigned later
 * through the address of the field. When a tree is copied, the copy closure has to run before the
 * remap closure, which redirects the copied handles to the new objects.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/FieldCodecs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine::scene {

namespace detail {

// Shared base for the types that have a ReadValue overload; each derived FieldCodec adds only its
// Kind. These values point at no other object, so Remap has nothing to do.
template <class M>
struct ValueCodec {
    static constexpr bool Supported = true;
    static constexpr bool HasReferences = false;
    static std::string ReferencedType() { return {}; }
    static void Read(M& value, const nlohmann::ordered_json& json, FieldReadContext& context,
                     const JsonPath& pointer) {
        ReadValue(value, json, context, pointer);
    }
    static void Remap(M&, const CloneMap&) {}
};

// Fallback for member types without a codec. It lets FieldList::Add test Supported and stop with a
// readable message instead of an error deep inside a template.
template <class M, class = void>
struct FieldCodec {
    static constexpr bool Supported = false;
};

template <>
struct FieldCodec<int> : ValueCodec<int> {
    static constexpr FieldKind Kind = FieldKind::Int;
};
template <>
struct FieldCodec<float> : ValueCodec<float> {
    static constexpr FieldKind Kind = FieldKind::Float;
};
template <>
struct FieldCodec<bool> : ValueCodec<bool> {
    static constexpr FieldKind Kind = FieldKind::Bool;
};
template <>
struct FieldCodec<std::string> : ValueCodec<std::string> {
    static constexpr FieldKind Kind = FieldKind::String;
};
template <>
struct FieldCodec<glm::vec2> : ValueCodec<glm::vec2> {
    static constexpr FieldKind Kind = FieldKind::Vec2;
};
template <>
struct FieldCodec<glm::vec3> : ValueCodec<glm::vec3> {
    static constexpr FieldKind Kind = FieldKind::Vec3;
};
template <>
struct FieldCodec<glm::vec4> : ValueCodec<glm::vec4> {
    static constexpr FieldKind Kind = FieldKind::Vec4;
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // ReadEnumValue delivers an int, so an enum with a wider underlying type, such as a 64-bit
    // one, is refused at compile time.
    static_assert(sizeof(E) <= sizeof(int), "enum fields are authored as int");
    static constexpr bool Supported = true;
    static constexpr bool HasReferences = false;
    static constexpr FieldKind Kind = FieldKind::Enum;
    static std::string ReferencedType() { return {}; }
    static void Read(E& value, const nlohmann::ordered_json& json, FieldReadContext& context,
                     const JsonPath& pointer) {
        value = static_cast<E>(ReadEnumValue(json, context, pointer));
    }
    static void Remap(E&, const CloneMap&) {}
};

// True for the two types that a GameObject can always supply, itself and its transform. A lookup
// of any other type can come back empty.
template <class X>
constexpr bool IsObjectTarget = std::is_same_v<X, GameObject> || std::is_same_v<X, Transform>;

// Used in error messages, so it names GameObject and Transform too, where ReferencedType returns
// an empty string.
template <class X>
std::string TargetName() {
    if constexpr (std::is_same_v<X, GameObject>) {
        return "GameObject";
    } else if constexpr (std::is_same_v<X, Transform>) {
        return "Transform";
    } else {
        return ComponentTypeName<X>();
    }
}

// Finds the X that belongs to an object. Null is possible only in the component branch, which
// takes the first match and accepts derived types.
template <class X>
X* TargetOf(GameObject& object) {
    if constexpr (std::is_same_v<X, GameObject>) {
        return &object;
    } else if constexpr (std::is_same_v<X, Transform>) {
        return &object.GetTransform();
    } else {
        return object.GetComponent<X>();
    }
}

// Gives the key under which a target is looked up in CloneMap. The map holds objects and
// components, so a transform is represented by the object that owns it.
template <class X>
const Object* OriginalOf(X& target) {
    if constexpr (std::is_same_v<X, Transform>) {
        return &target.GetGameObject();
    } else {
        return &target;
    }
}

// The way back from OriginalOf: for a transform it takes the copied object and returns that
// object's transform. A copy of an unexpected type gives null through dynamic_cast.
template <class X>
X* CopyOf(Object& copy) {
    if constexpr (IsObjectTarget<X>) {
        auto* object = dynamic_cast<GameObject*>(&copy);
        return object ? TargetOf<X>(*object) : nullptr;
    } else {
        return dynamic_cast<X*>(&copy);
    }
}

// In-file references: {"ref": "<id>"}. An object id given for a component reference means the
// first component of that type on the object; a component id given for an object reference
// means the component's object.
template <class X>
struct FieldCodec<Handle<X>> {
    static_assert(IsObjectTarget<X> || std::is_base_of_v<Component, X>,
                  "reference fields hold Handle<GameObject>, Handle<Transform> or Handle<SomeComponent>");
    static constexpr bool Supported = true;
    static constexpr bool HasReferences = true;
    static constexpr FieldKind Kind = IsObjectTarget<X> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    static std::string ReferencedType() {
        if constexpr (IsObjectTarget<X>) {
            return {};
        } else {
            return ComponentTypeName<X>();
        }
    }

    static void Read(Handle<X>& value, const nlohmann::ordered_json& json, FieldReadContext& context,
                     const JsonPath& pointer) {
        // Cleared first, so a JSON null leaves the handle empty even if the component set a
        // default.
        value.Reset();
        // The lambda keeps the address of the field until references are resolved, so the
        // component must stay where it is until then.
        ReadReference(json, context, pointer, [&value](Object& target) { return Assign(value, target); });
    }

    // Runs when the referenced id has been resolved. A component id given for a component
    // reference must name a component of the right type itself: on a mismatch the problem is
    // returned, and the other components of its object are not searched.
    static std::string Assign(Handle<X>& value, Object& target) {
        if (auto* component = dynamic_cast<Component*>(&target)) {
            if constexpr (IsObjectTarget<X>) {
                value = Handle<X>(TargetOf<X>(component->GetGameObject()));
                return {};
            } else {
                if (auto* typed = dynamic_cast<X*>(component)) {
                    value = Handle<X>(typed);
                    return {};
                }
                return "refers to a component of type " + component->Type().Name() + ", expected " +
                       TargetName<X>();
            }
        }
        // Whatever is not a component is taken to be a GameObject, so the unchecked cast relies on
        // targets being one of these two.
        auto& object = static_cast<GameObject&>(target);
        if (X* found = TargetOf<X>(object)) {
            value = Handle<X>(found);
            return {};
        }
        return "refers to an object without a " + TargetName<X>();
    }

    // Expects a handle already copied from the original, which still points at the original's
    // target. A target inside the copied tree is replaced by its copy, one outside has no map
    // entry and stays shared, and an empty or destroyed handle is left as it is.
    static void Remap(Handle<X>& value, const CloneMap& copies) {
        if (X* target = value.Get()) {
            if (Object* copy = copies.Find(OriginalOf(*target))) value = Handle<X>(CopyOf<X>(*copy));
        }
    }
};

// Applies the element codec to each entry. Lists can nest: std::vector<std::vector<int>> has both
// Kind and ElementKind equal to List. A list of an unsupported type falls back to the primary
// template.
template <class E>
struct FieldCodec<std::vector<E>, std::enable_if_t<FieldCodec<E>::Supported>> {
    // std::vector<bool> packs its entries and cannot provide the bool& that Read needs.
    static_assert(!std::is_same_v<E, bool>, "bool lists are not supported; use int");
    static constexpr bool Supported = true;
    static constexpr bool HasReferences = FieldCodec<E>::HasReferences;
    static constexpr FieldKind Kind = FieldKind::List;
    static constexpr FieldKind ElementKind = FieldCodec<E>::Kind;
    static std::string ReferencedType() { return FieldCodec<E>::ReferencedType(); }

    static void Read(std::vector<E>& value, const nlohmann::ordered_json& json, FieldReadContext& context,
                     const JsonPath& pointer) {
        const std::size_t count = ReadArraySize(json, context, pointer);
        // Sized once: deferred references keep the addresses of the elements.
        value.assign(count, E{});
        // The index becomes a path segment, so a problem in the third entry of "_points" is
        // reported at a pointer ending in "/_points/2".
        for (std::size_t i = 0; i < count; ++i)
            FieldCodec<E>::Read(value[i], ArrayElement(json, i), context, JsonPath(pointer, i));
    }
    static void Remap(std::vector<E>& value, const CloneMap& copies) {
        for (E& element : value) FieldCodec<E>::Remap(element, copies);
    }
};

// Gives every codec an element kind. One without ElementKind repeats its own Kind, so both int and
// std::vector<int> yield Int; the specialization below is chosen when ElementKind exists.
template <class M, class = void>
struct ElementKindOf {
    static constexpr FieldKind Kind = M::Kind;
};
template <class M>
struct ElementKindOf<M, std::void_t<decltype(M::ElementKind)>> {
    static constexpr FieldKind Kind = M::ElementKind;
};

// A colour has the same C++ type as a plain glm::vec4, so the type cannot select this codec;
// calling Color instead of Add does.
struct ColorCodec {
    static constexpr bool Supported = true;
    static constexpr bool HasReferences = false;
    static constexpr FieldKind Kind = FieldKind::Color;
    static std::string ReferencedType() { return {}; }
    static void Read(glm::vec4& value, const nlohmann::ordered_json& json, FieldReadContext& context,
                     const JsonPath& pointer) {
        ReadColor(value, json, context, pointer);
    }
    static void Remap(glm::vec4&, const CloneMap&) {}
};

struct ColorListCodec {
    static constexpr bool Supported = true;
    static constexpr bool HasReferences = false;
    static constexpr FieldKind Kind = FieldKind::List;
    static constexpr FieldKind ElementKind = FieldKind::Color;
    static std::string ReferencedType() { return {}; }
    static void Read(std::vector<glm::vec4>& value, const nlohmann::ordered_json& json,
                     FieldReadContext& context, const JsonPath& pointer) {
        const std::size_t count = ReadArraySize(json, context, pointer);
        // Drops earlier entries, including defaults, so the list ends up exactly as long as the
        // JSON array.
        value.assign(count, glm::vec4(0.0f));
        for (std::size_t i = 0; i < count; ++i)
            ReadColor(value[i], ArrayElement(json, i), context, JsonPath(pointer, i));
    }
    static void Remap(std::vector<glm::vec4>&, const CloneMap&) {}
};

// Template references: {"template": "<file>"}. Never remapped: a copy refers to the same template.
template <class M>
struct TemplateCodec {
    static constexpr bool Supported = false;
};

template <class X>
struct TemplateCodec<Handle<X>> {
    static_assert(IsObjectTarget<X> || std::is_base_of_v<Component, X>,
                  "template fields hold Handle<GameObject>, Handle<Transform> or Handle<SomeComponent>");
    static constexpr bool Supported = true;
    static constexpr bool HasReferences = false;
    static constexpr FieldKind Kind = FieldKind::TemplateRef;
    static std::string ReferencedType() {
        if constexpr (IsObjectTarget<X>) {
            return {};
        } else {
            return ComponentTypeName<X>();
        }
    }
    static void Read(Handle<X>& value, const nlohmann::ordered_json& json, FieldReadContext& context,
                     const JsonPath& pointer) {
        std::string file;
        // Unlike a reference within the file, the template's root is available right here, so the
        // handle is set without deferring anything.
        GameObject* root = ReadTemplateReference(json, context, pointer, file);
        value.Reset();
        if (!root) return;
        // Only the root is searched, not its children. Fail throws, so the assignment below never
        // sees a null target.
        X* target = TargetOf<X>(*root);
        if (!target)
            context.Fail(pointer, "template \"" + file + "\" has no " + TargetName<X>() + " on its root");
        value = Handle<X>(target);
    }
    static void Remap(Handle<X>&, const CloneMap&) {}
};

template <class E>
struct TemplateCodec<std::vector<E>> {
    // Taken from the element, so a std::vector<int> passed to Template is rejected at compile time
    // just like a plain int.
    static constexpr bool Supported = TemplateCodec<E>::Supported;
    static constexpr bool HasReferences = false;
    static constexpr FieldKind Kind = FieldKind::List;
    static constexpr FieldKind ElementKind = FieldKind::TemplateRef;
    static std::string ReferencedType() { return TemplateCodec<E>::ReferencedType(); }
    static void Read(std::vector<E>& value, const nlohmann::ordered_json& json, FieldReadContext& context,
                     const JsonPath& pointer) {
        const std::size_t count = ReadArraySize(json, context, pointer);
        value.assign(count, E{});
        for (std::size_t i = 0; i < count; ++i)
            TemplateCodec<E>::Read(value[i], ArrayElement(json, i), context, JsonPath(pointer, i));
    }
    static void Remap(std::vector<E>&, const CloneMap&) {}
};

}  // namespace detail

// Describes the authored fields of component type T; filled by T's
//   static void DescribeFields(engine::scene::FieldList<T>& fields)
// which must be public. Member pointers may name private members:
//   fields.Add("_speed", &Mover::_speed).Color("_tint", &Mover::_tint).Template("_bullet", &Mover::_bullet);
// Kinds follow the C++ type: int, float, bool, std::string, glm::vec2/3/4, enums (as int),
// Handle<GameObject>/Handle<Transform>/Handle<C> (references within the file) and std::vector of
// those. Color and Template pick the colour and template-file readings instead.
template <class T>
class FieldList {
  public:
    // Descriptions are appended directly to the caller's vector, which must outlive this object.
    explicit FieldList(std::vector<FieldInfo>& fields) : _fields(fields) {}

    template <class M, class C>
    FieldList& Add(std::string name, M C::*member) {
        static_assert(
            detail::FieldCodec<M>::Supported,
            "FieldList::Add: unsupported field type (int, float, bool, std::string, glm::vec2/3/4, enums, "
            "Handle<...>, or std::vector of those)");
        return AddWith<detail::FieldCodec<M>>(std::move(name), member);
    }

    template <class C>
    FieldList& Color(std::string name, glm::vec4 C::*member) {
        return AddWith<detail::ColorCodec>(std::move(name), member);
    }

    template <class C>
    FieldList& Color(std::string name, std::vector<glm::vec4> C::*member) {
        return AddWith<detail::ColorListCodec>(std::move(name), member);
    }

    template <class M, class C>
    FieldList& Template(std::string name, M C::*member) {
        static_assert(detail::TemplateCodec<M>::Supported,
                      "FieldList::Template: the field must be a Handle<...> or a std::vector of them");
        return AddWith<detail::TemplateCodec<M>>(std::move(name), member);
    }

  private:
    template <class Codec, class M, class C>
    FieldList& AddWith(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>,
                      "the member must belong to the component type or a base of it");
        // Checked before anything is added, so a repeated name throws and leaves the list as it
        // was.
        for (const FieldInfo& field : _fields) {
            if (field.name == name) throw std::logic_error("Field \"" + name + "\" is described twice");
        }
        // For a member inherited from a base, C is deduced as that base. The conversion to a
        // member of T lets the closures apply the pointer to a T&.
        M T::*typed = member;
        FieldInfo info;
        info.name = std::move(name);
        info.kind = Codec::Kind;
        info.elementKind = detail::ElementKindOf<Codec>::Kind;
        info.referencedType = Codec::ReferencedType();
        // The cast to T is unchecked here and in the closures below, so they may only be given
        // components that really are a T.
        info.read = [typed](Component& component, const nlohmann::ordered_json& json,
                            detail::FieldReadContext& context, const detail::JsonPath& pointer) {
            Codec::Read(static_cast<T&>(component).*typed, json, context, pointer);
        };
        // Handles are copied as they are and keep naming the original's targets until remap has
        // run.
        info.copy = [typed](const Component& from, Component& to) {
            static_cast<T&>(to).*typed = static_cast<const T&>(from).*typed;
        };
        // Fields without references within the file get no remap closure; template handles are
        // among them and go on pointing at the template.
        if constexpr (Codec::HasReferences) {
            info.remap = [typed](Component& component, const detail::CloneMap& copies) {
                Codec::Remap(static_cast<T&>(component).*typed, copies);
            };
        }
        _fields.push_back(std::move(info));
        return *this;
    }

    std::vector<FieldInfo>& _fields;
};

}  // namespace engine::scene
