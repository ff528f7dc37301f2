#include "engine/scene/GameObject.h"

#include <stdexcept>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine::scene {

namespace {
// Main thread only, like the objects.
std::uint64_t g_layerChanges = 0;
}  // namespace

GameObject::GameObject(SceneManager& manager, std::string name)
    : _manager(&manager), _name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= LayerCount)
        throw std::out_of_range("Layer " + std::to_string(layer) + " is outside 0.." +
                                std::to_string(LayerCount - 1));
    if (_layer != layer) ++g_layerChanges;
    _layer = layer;
}

std::uint64_t GameObject::LayerChanges() noexcept { return g_layerChanges; }

bool GameObject::ActiveInHierarchy() const noexcept {
    // Starts at the object's own transform, so one inactive ancestor, or the object itself, is
    // enough for false.
    for (const Transform* at = &_transform; at; at = at->Parent()) {
        if (!at->GetGameObject()._activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // The flag is already changed when Refresh runs, so Refresh sees the new state; setting the
    // same value again never gets here.
    _manager->Refresh(*this);
}

Scene* GameObject::GetScene() const noexcept {
    Scene* scene = _manager->RootSceneOf(*this);
    return scene && scene->_kind != Scene::Kind::Templates ? scene : nullptr;
}

bool GameObject::IsTemplate() const noexcept {
    const Scene* scene = _manager->RootSceneOf(*this);
    return scene && scene->_kind == Scene::Kind::Templates;
}

Component& GameObject::AddComponent(ComponentType& type) { return _manager->AddComponentTo(*this, type); }

}  // namespace engine::scene
