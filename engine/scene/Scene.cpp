/*
 * Holds what a scene is built with and hands out its root objects as raw pointers in a fresh list,
 * so that a caller can walk it while the scene's own list changes.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace engine::scene {

Scene::Scene(SceneManager& manager, Kind kind, std::string name, int buildIndex, std::string path)
    : _manager(&manager),
      _kind(kind),
      _name(std::move(name)),
      _buildIndex(buildIndex),
      _path(std::move(path)) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) roots.push_back(root.get());
    return roots;
}

}  // namespace engine::scene
