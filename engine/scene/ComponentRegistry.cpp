/*
 * Maps content names to component types. Register, the template in the header, calls Claim to fill
 * in an unregistered type and then Add to put it in this registry's map.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine::scene {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto found = _types.find(name);
    return found == _types.end() ? nullptr : found->second;
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
    std::vector<const ComponentType*> types;
    types.reserve(_types.size());
    for (const auto& entry : _types) types.push_back(entry.second);
    return types;
}

void ComponentRegistry::Claim(ComponentType& type, std::string name, std::vector<FieldInfo> fields) {
    if (name.empty()) throw std::logic_error("A component type needs a name");
    // Checked before any field of the type is written, so a taken name leaves the type
    // unregistered.
    if (auto taken = _types.find(name); taken != _types.end() && taken->second != &type)
        throw std::logic_error("Component type name \"" + name + "\" is already registered for " +
                               di::TypeName(taken->second->Type()));
    type._name = std::move(name);
    type._fields = std::move(fields);
    type._registered = true;
}

void ComponentRegistry::Add(ComponentType& type) {
    auto [entry, inserted] = _types.emplace(type.Name(), &type);
    // An existing entry is kept by emplace, so adding the same type again changes nothing; a
    // different type under that name throws.
    if (!inserted && entry->second != &type)
        throw std::logic_error("Component type name \"" + type.Name() + "\" is already registered for " +
                               di::TypeName(entry->second->Type()));
}

}  // namespace engine::scene
