#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine::scene {

class Scene;
class SceneManager;

// An object of a scene or of a template: a name, a tag, a layer, an active flag, a transform and
// its components. Made by the SceneManager (CreateGameObject, Instantiate, content files), owned
// by its parent or its scene, and gone after Destroy at the end of the frame.
class GameObject final : public Object {
  public:
    static constexpr const char* Untagged = "Untagged";
    static constexpr int LayerCount = 32;

    ~GameObject() override;

    const std::string& Name() const noexcept { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const noexcept { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const noexcept { return _tag == tag; }
    int Layer() const noexcept { return _layer; }
    // Throws std::out_of_range outside 0..31.
    void SetLayer(int layer);
    // How many times any object's layer has changed: casts that filter by layer key caches on it.
    static std::uint64_t LayerChanges() noexcept;

    bool ActiveSelf() const noexcept { return _activeSelf; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const noexcept;
    void SetActive(bool active);

    Transform& GetTransform() noexcept { return _transform; }
    const Transform& GetTransform() const noexcept { return _transform; }
    // The scene of its root; null for a template and for an object still being built.
    Scene* GetScene() const noexcept;
    bool IsTemplate() const noexcept;
    SceneManager& Manager() const noexcept { return *_manager; }

    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(ComponentTypeOf<T>()));
    }
    // Awake and OnEnable run inside the call when the object is active in a loaded scene.
    Component& AddComponent(ComponentType& type);

    // The first component that is a T (derived types count), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        }
        return found;
    }
    // This object first, then its descendants depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (std::size_t i = 0; i < _transform.ChildCount(); ++i) {
            if (T* found = _transform.GetChild(i).GetGameObject().GetComponentInChildren<T>(includeInactive))
                return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* at = &_transform; at; at = at->Parent()) {
            const GameObject& object = at->GetGameObject();
            if (!includeInactive && !object.ActiveInHierarchy()) continue;
            if (T* found = object.GetComponent<T>()) return found;
        }
        return nullptr;
    }

    std::size_t ComponentCount() const noexcept { return _components.size(); }
    Component& GetComponentAt(std::size_t index) const { return *_components.at(index); }

  private:
    friend class SceneManager;
    friend class Transform;

    GameObject(SceneManager& manager, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& component : _components) {
            if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
        }
        for (std::size_t i = 0; i < _transform.ChildCount(); ++i)
            _transform.GetChild(i).GetGameObject().CollectInChildren(found, includeInactive);
    }

    SceneManager* _manager;
    std::string _name;
    std::string _tag = Untagged;
    int _layer = 0;
    bool _activeSelf = true;
    // Set while its destruction hooks run: nothing wakes it up again.
    bool _destroying = false;
    // Only on roots: the scene (or the template store) that owns it.
    Scene* _scene = nullptr;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine::scene
