/*
 * Answers a component's lookups through its game object and supplies the default hooks, so the
 * lookups need an attached component.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine::scene {

Component::~Component() = default;

Transform& Component::GetTransform() const noexcept { return _gameObject->GetTransform(); }

SceneManager& Component::Manager() const noexcept { return _gameObject->Manager(); }

const std::string& Component::Name() const noexcept { return _gameObject->Name(); }

bool Component::CompareTag(std::string_view tag) const noexcept { return _gameObject->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before attachment only the flag is stored, as there is no manager to reach yet.
    if (_gameObject) Manager().RefreshComponent(*this);
}

void Component::Inject(di::Container&) {}

// Reaches the manager through the game object, so even this default may run only once the
// component is attached.
void Component::FixedUpdate() { Manager().DropHook(*this, Hook::FixedUpdate); }
void Component::Update() { Manager().DropHook(*this, Hook::Update); }
void Component::LateUpdate() { Manager().DropHook(*this, Hook::LateUpdate); }
void Component::OnTriggerEnter(GameObject&) {}
void Component::OnCollisionEnter(const Collision&) {}

}  // namespace engine::scene
