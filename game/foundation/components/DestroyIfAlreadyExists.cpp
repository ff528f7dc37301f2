/*
 * Finds duplicates of a persistent object as it wakes up. The reference is stored as an object and
 * a type name, and ReferencedComponent searches for the component again on each call.
 */
#include "game/foundation/components/DestroyIfAlreadyExists.h"

#include "engine/scene/SceneManager.h"

namespace qf {

void DestroyIfAlreadyExists::DescribeFields(engine::scene::FieldList<DestroyIfAlreadyExists>& fields) {
    fields.Add("_componentObject", &DestroyIfAlreadyExists::_componentObject)
        .Add("_componentType", &DestroyIfAlreadyExists::_componentType);
}

// Null clears both halves of the reference, which leaves Awake with nothing to do.
void DestroyIfAlreadyExists::SetComponent(engine::scene::Component* component) {
    _componentObject = component ? &component->GetGameObject() : nullptr;
    _componentType = component ? component->Type().Name() : std::string();
}

engine::scene::Component* DestroyIfAlreadyExists::ReferencedComponent() const {
    const engine::scene::GameObject* object = _componentObject.Get();
    if (!object) return nullptr;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
        engine::scene::Component& component = object->GetComponentAt(i);
        // The first match wins, so with two components of the same type on the object the earlier
        // one is the reference.
        if (component.Type().Name() == _componentType) return &component;
    }
    return nullptr;
}

void DestroyIfAlreadyExists::Awake() {
    const engine::scene::Component* reference = ReferencedComponent();
    if (!reference) return;
    const engine::scene::ComponentType& type = reference->Type();
    for (const engine::scene::Component* other : Manager().FindObjectsOfType<engine::scene::Component>()) {
        // Comparing the addresses of the type descriptors demands the exact type; a derived
        // component does not count as a copy.
        if (other != reference && &other->Type() == &type) {
            // Destroys the object that carries this component, which need not be the one that
            // holds the reference.
            Manager().Destroy(GetGameObject());
            return;
        }
    }
}

void DestroyOnCreate::Awake() { Manager().DestroyImmediate(GetGameObject()); }

}  // namespace qf
