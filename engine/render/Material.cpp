/*
 * Keeps a material's properties as a short list of id and vec4 pairs searched from the front, with
 * floats stored in x. Setters go through Slot, which adds what is missing; getters go through
 * Find, which never does.
 */
#include "engine/render/Material.h"

namespace engine::render {

Material::Material(ShaderKind shader, Color color) : _shader(shader) {
    _properties.reserve(8);
    SetColor(color);
    SetEmissionColor(Colors::Black);
}

const Material::Property* Material::Find(int id) const {
    for (const auto& property : _properties) {
        if (property.id == id) return &property;
    }
    return nullptr;
}

// The reference lasts only until another property is added, as growth may move the list, so
// callers assign at once.
glm::vec4& Material::Slot(int id) {
    for (auto& property : _properties) {
        if (property.id == id) return property.value;
    }
    return _properties.emplace_back(Property{id, glm::vec4(0)}).value;
}

void Material::SetFloat(int id, float value) { Slot(id) = glm::vec4(value, 0, 0, 0); }

float Material::GetFloat(int id) const {
    const auto* property = Find(id);
    return property ? property->value.x : 0.0f;
}

void Material::SetColor(int id, Color color) { Slot(id) = color; }

Color Material::GetColor(int id) const {
    const auto* property = Find(id);
    return property ? property->value : Colors::Clear;
}

}  // namespace engine::render
