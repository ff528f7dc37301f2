#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/GameObject.h"

namespace engine::di {
class Container;
}

namespace engine::scene {

class SceneManager;

// One loaded scene: its root objects, the container its content was injected from, and a scope
// that ends when it unloads. The manager owns it; a Scene reference is good while it is loaded.
class Scene {
  public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const noexcept { return _name; }
    // The registered index, or -1 (the start scene, the persistent scene).
    int BuildIndex() const noexcept { return _buildIndex; }
    // The content file, relative to the content folder; empty when there is none.
    const std::string& Path() const noexcept { return _path; }
    // Loaded and awake: its objects get their hooks.
    bool IsLoaded() const noexcept { return _live; }
    bool IsPersistent() const noexcept { return _kind == Kind::Persistent; }

    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t RootCount() const noexcept { return _roots.size(); }

    // A component anywhere in this scene, also while it is still being loaded (the container
    // provider looks for the scene's installers so). Active objects only unless asked.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& root : _roots) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }

    // What the scene container provider gave for this scene; null without one.
    const std::shared_ptr<di::Container>& Container() const noexcept { return _container; }
    // Ended after the scene's objects are destroyed on unload: the place for the scene
    // context's own disposal.
    rx::CompositeDisposable& Disposables() noexcept { return *_disposables; }

    SceneManager& Manager() const noexcept { return *_manager; }

  private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;

    enum class Kind { Loaded, Persistent, Templates };

    Scene(SceneManager& manager, Kind kind, std::string name, int buildIndex, std::string path);

    SceneManager* _manager;
    Kind _kind;
    std::string _name;
    int _buildIndex;
    std::string _path;
    bool _live = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
    std::shared_ptr<di::Container> _container;
    std::unique_ptr<rx::CompositeDisposable> _disposables = std::make_unique<rx::CompositeDisposable>();
};

}  // namespace engine::scene
