/*
 * Run-time side of component types: finds an authored field by its name, makes a component through
 * the stored factory and gives field kinds a name as text. Lookup returns null for an unknown name
 * and leaves the error to the caller, while a failed creation throws.
 */
#include "engine/scene/ComponentType.h"

#include <stdexcept>

#include "engine/scene/Component.h"

namespace engine::scene {

const char* ToString(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Bool:
            return "bool";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Vec4:
            return "vec4";
        case FieldKind::Color:
            return "color";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::TemplateRef:
            return "template reference";
        case FieldKind::List:
            return "list";
    }
    // Every enumerator returns above, so this is reached only by a value cast from outside the
    // enum.
    return "unknown";
}

ComponentType::ComponentType(std::type_index type, std::string name, Factory create)
    : _type(type), _name(std::move(name)), _create(create) {}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const FieldInfo& field : _fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

std::unique_ptr<Component> ComponentType::Create() const {
    // A null factory and a factory that returns null, as ComponentTypeOf supplies for an abstract
    // class, both end in the exception below.
    std::unique_ptr<Component> component = _create ? _create() : nullptr;
    if (!component) throw std::logic_error("Component type " + _name + " cannot be created: it is abstract");
    return component;
}

}  // namespace engine::scene
