#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace engine::di {
class Container;
}

namespace engine::scene {

class ComponentType;
class GameObject;
class SceneManager;
class Transform;

// What a component learns about a contact. The tag is copied when the contact is queued, so it
// can be read even if the other object changes its tag before delivery.
struct Collision {
    Handle<GameObject> gameObject;
    std::string tag;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};

    bool CompareTag(std::string_view other) const { return tag == other; }
};

// A piece of behaviour on a scene object. The scene calls the hooks, and only while the
// component is enabled and its object active in a loaded scene:
//   Awake      once, when the object is first active (after injection for loaded content)
//   OnEnable   each time it becomes active and enabled; OnDisable each time that ends
//   Start      once, before the first Update/FixedUpdate it gets, and never in the frame pass it was
//              created or enabled in
//   FixedUpdate, Update, LateUpdate   per fixed step / per frame
//   OnTriggerEnter, OnCollisionEnter  in the physics-events phase
//   OnDestroy  once, when destroyed, if it was ever awake
// Hooks are virtual and may be overridden privately. The defaults of the three per-frame hooks
// take the component type off the per-frame lists on their first call, so types that do not
// override them cost nothing per frame; an override must not call them.
//
// A component is constructed before it is attached: use Awake, not the constructor, to reach
// the object. Types are default constructible; see ComponentRegistry for authored fields.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& GetGameObject() const noexcept { return *_gameObject; }
    Transform& GetTransform() const noexcept;
    SceneManager& Manager() const noexcept;
    const std::string& Name() const noexcept;
    bool CompareTag(std::string_view tag) const noexcept;
    const ComponentType& Type() const noexcept { return *_type; }

    bool Enabled() const noexcept { return _enabled; }
    void SetEnabled(bool enabled);
    // Between its OnEnable and its OnDisable.
    bool IsActiveAndEnabled() const noexcept { return _running; }

    // Defined in GameObject.h.
    template <class T>
    T* GetComponent() const;

    // Called once, through the scene's (or the instantiating) container, after every object of its
    // content file exists and before Awake. Resolve what the component needs here.
    virtual void Inject(di::Container& container);

  protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(GameObject& other);
    virtual void OnCollisionEnter(const Collision& collision);

  private:
    friend class SceneManager;
    friend class GameObject;

    GameObject* _gameObject = nullptr;
    ComponentType* _type = nullptr;
    std::uint64_t _startFrame = 0;
    std::int32_t _slots[3] = {-1, -1, -1};
    std::int32_t _startSlot = -1;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _running = false;
    bool _destroying = false;
};

}  // namespace engine::scene

#include "engine/scene/GameObject.h"
