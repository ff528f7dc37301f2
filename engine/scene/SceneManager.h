#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"

namespace engine::di {
class Container;
}

namespace engine::loop {
class FrameLoop;
}

namespace engine::scene {

class ComponentRegistry;

namespace detail {
class CloneMap;
class ContentLoader;
class FileBuilder;
}  // namespace detail

enum class LoadSceneMode {
    Single,    // replaces every loaded scene except the persistent one
    Additive,  // adds to what is loaded; the active scene stays
};

struct SceneManagerOptions {
    // Content files are named relative to it.
    std::filesystem::path contentRoot = "content";
    // Null: ComponentRegistry::Global().
    ComponentRegistry* registry = nullptr;
};

struct InstantiateOptions {
    // Null: a root of the active scene.
    Transform* parent = nullptr;
    // Under a parent: keep the original's world pose (true) or its local pose (false).
    bool worldPositionStays = false;
    // World pose of the copy, applied after parenting.
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    // Injects every component of the copy before it wakes up.
    di::Container* container = nullptr;
};

// Called once per loaded scene after its objects exist and before they are injected and woken:
// the game builds the scene's context here (its installers may read the scene's objects) and
// returns the container the scene's components are injected from; null means no injection.
// Objects the provider creates in the scene wake up together with the scene's own.
using SceneContainerProvider = std::function<std::shared_ptr<di::Container>(Scene&)>;

// The world: loaded scenes and their objects, templates, and the frame hooks that drive the
// components. One per game, on the main thread, with a FrameLoop that outlives it.
//
// Frame integration (FrameLoop phases): FixedUpdate, Update and LateUpdate run the components'
// hooks at HandlerOrder::Ticks (pending Starts first); PhysicsEvents delivers queued trigger and
// collision contacts; EndOfFrame destroys what was destroyed with a delay or deferred, then
// carries out scene requests in the order they were made, then frees what was destroyed. A
// steady frame allocates nothing.
//
// Hook exceptions are logged to the console with the component and object and do not stop the
// pass, as in any engine's player loop.
class SceneManager {
  public:
    explicit SceneManager(loop::FrameLoop& loop, SceneManagerOptions options = {});
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The most recently created manager that still exists. Throws std::logic_error if none.
    static SceneManager& Current();
    static bool HasCurrent() noexcept;

    loop::FrameLoop& Loop() const noexcept { return _loop; }
    ComponentRegistry& Registry() const noexcept { return *_registry; }
    const std::filesystem::path& ContentRoot() const noexcept { return _contentRoot; }

    // --- scenes ---

    // index -> content file (relative to the content root). Re-registering replaces.
    void RegisterScene(int index, std::string file);
    bool IsSceneRegistered(int index) const { return _sceneFiles.count(index) != 0; }

    // Requests a load at the end of this frame. The task completes once the scene's objects are
    // awake, or faults with ContentError (the loaded scenes stay as they were) or with what the
    // container provider or an injection threw. Throws std::invalid_argument at once for an
    // index nobody registered.
    [[nodiscard]] task::Task<> LoadScene(int index, LoadSceneMode mode = LoadSceneMode::Single);
    // Requests an unload of the first loaded scene with that index at the end of this frame. The
    // task faults with std::invalid_argument when none is loaded then, and with std::logic_error
    // for the last loaded scene.
    [[nodiscard]] task::Task<> UnloadScene(int index);

    // The same at once, for tools, tests and benchmarks; game code requests.
    Scene& LoadSceneNow(int index, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadSceneNow(Scene& scene);

    // Before the first load an empty scene named "Untitled" is loaded and active.
    Scene* GetActiveScene() const noexcept { return _active; }
    // Throws std::invalid_argument for a scene that is not loaded (or the persistent one).
    void SetActiveScene(Scene& scene);
    // The first loaded scene with that index, else null.
    Scene* GetSceneByIndex(int index) const;
    std::size_t SceneCount() const noexcept { return _scenes.size(); }
    Scene& GetSceneAt(std::size_t index) const { return *_scenes.at(index); }
    // Where persisting objects live; never unloaded by a load.
    Scene& PersistentScene() const noexcept { return *_persistent; }

    void SetSceneContainerProvider(SceneContainerProvider provider) { _provider = std::move(provider); }

    // After a scene's objects are awake / after a scene's objects were destroyed.
    rx::Observable<Scene*> OnSceneLoaded() const { return _sceneLoaded; }
    rx::Observable<Scene*> OnSceneUnloaded() const { return _sceneUnloaded; }

    // --- templates ---

    // The root of the template in that file, loaded once and kept. It never wakes up; copy it
    // with Instantiate. Throws ContentError.
    GameObject& LoadTemplate(const std::string& file);

    // --- objects ---

    // Null parent: a root of the active scene. Throws std::logic_error when no scene is active.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    // A copy of the object and everything below it (a template or a live object): names, tags,
    // layers, active flags, local poses, components with their authored fields. References
    // between members of the copied tree point into the copy; others stay. The copy wakes up
    // inside the call if it lands active in a loaded scene.
    GameObject& Instantiate(const GameObject& original, const InstantiateOptions& options = {});
    GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays = false);
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // The copy's counterpart of a component of the original tree.
    template <class T>
    T& Instantiate(const T& original, const InstantiateOptions& options = {}) {
        static_assert(std::is_base_of_v<Component, T>, "Instantiate<T>: T must be a component");
        return static_cast<T&>(InstantiateFor(original.GetGameObject(), original, options));
    }

    // Calls Inject on every component of the object and its descendants.
    void InjectGameObject(GameObject& object, di::Container& container);

    // Deferred to the end of the frame (of the frame in which the delay, in scaled seconds, has
    // passed). Destroying an object destroys its descendants; OnDisable then OnDestroy run for
    // the whole tree before any handle reads as null. Destroying twice is harmless. Throws
    // std::invalid_argument for a template.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component, float delaySeconds = 0);
    // At once: the hooks run inside the call and handles read as null when it returns.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    // Moves a root object into the persistent scene, which single loads leave alone. For an
    // object that is not a root it logs a warning and does nothing.
    void DontDestroyOnLoad(GameObject& object);

    // Where objects made "through" a container go when no parent is named (a context's own
    // object). Kept per container, not inherited by sub-containers.
    void SetDefaultParent(const std::shared_ptr<di::Container>& container, Transform* parent);
    Transform* DefaultParentOf(const di::Container& container) const;

    // Search over the loaded scenes and the persistent scene, never templates. Active objects
    // only unless asked; components are found whether enabled or not.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* result = nullptr;
        VisitObjects(includeInactive, [&result](GameObject& object) {
            result = object.GetComponent<T>();
            return result == nullptr;
        });
        return result;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitObjects(includeInactive, [&found](GameObject& object) {
            for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
                if (auto* typed = dynamic_cast<T*>(&object.GetComponentAt(i))) found.push_back(typed);
            }
            return true;
        });
        return found;
    }
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // An active object by name, or by a path of names from a root ("Canvas/Panel/Button").
    GameObject* Find(std::string_view nameOrPath) const;

    // --- physics contacts, delivered in the PhysicsEvents phase to the receiver's components ---

    void QueueTriggerEnter(GameObject& receiver, GameObject& other);
    void QueueCollisionEnter(GameObject& receiver, Collision collision);

  private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class detail::ContentLoader;
    friend class detail::FileBuilder;

    struct HookList {
        std::vector<Component*> items;
        int running = 0;
        bool dirty = false;
    };

    struct PendingDestroy {
        Handle<Object> target;
        double due;
    };

    struct SceneRequest {
        bool load;
        int index;
        LoadSceneMode mode;
        task::TaskCompletionSource<> done;
    };

    struct Contact {
        Handle<GameObject> receiver;
        Handle<GameObject> other;
        Collision collision;
        bool trigger;
    };

    // Building blocks; none of them runs hooks.
    std::unique_ptr<GameObject> MakeObject(std::string name);
    void AttachChild(std::unique_ptr<GameObject> child, Transform& parent);
    void AttachRoot(std::unique_ptr<GameObject> root, Scene& scene);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, detail::CloneMap& copies);
    static void RemapTree(GameObject& copy, const detail::CloneMap& copies);
    static void ApplyWorldPose(Transform& transform, const glm::vec3& position, const glm::quat& rotation,
                               const glm::vec3& scale);
    Object& InstantiateFor(const GameObject& original, const Object& wanted,
                           const InstantiateOptions& options);

    bool IsLive(const GameObject& object) const noexcept;
    Scene* RootSceneOf(const GameObject& object) const noexcept;

    // Brings hooks in line with the state of the tree / of one component.
    void Refresh(GameObject& root);
    void RefreshComponent(Component& component);
    void Reparent(Transform& child, Transform* parent, bool worldPositionStays);
    Component& AddComponentTo(GameObject& object, ComponentType& type);

    void Join(Component& component);
    void Leave(Component& component);
    void DropHook(Component& component, Hook hook);
    void RemoveFromStartQueue(Component& component);
    void RunHooks(Hook hook);
    void Compact(HookList& list, Hook hook);
    void FlushStarts();
    void CompactStartQueue();

    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void KillComponent(Component& component);
    void DestroyDue();
    void RunSceneRequests();
    void RunContacts();
    void RunEndOfFrame();
    void FreeDestroyed();

    // announce: tell OnSceneUnloaded (not for a scene that never finished loading).
    void UnloadInternal(Scene& scene, bool announce);

    template <class F>
    void Call(Component& component, const char* hook, F&& body);

    void VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;

    loop::FrameLoop& _loop;
    ComponentRegistry* _registry;
    std::filesystem::path _contentRoot;
    std::map<int, std::string> _sceneFiles;
    SceneContainerProvider _provider;

    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _templates;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active = nullptr;
    std::unique_ptr<detail::ContentLoader> _content;

    std::array<HookList, kHookCount> _hooks;
    std::vector<Component*> _startQueue;
    bool _startQueueDirty = false;

    std::vector<PendingDestroy> _destroys;
    std::vector<SceneRequest> _requests;
    std::vector<Contact> _contacts;
    std::vector<Contact> _contactsRunning;
    // Destroyed but not yet freed, so code still on the stack may look at them until the end of
    // the frame.
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::vector<std::pair<std::weak_ptr<di::Container>, Handle<Transform>>> _defaultParents;
    // One list per nesting level of Refresh (hooks may switch objects on and off), kept so that
    // toggling pooled views allocates nothing. A deque, so deeper levels never move shallower ones.
    std::deque<std::vector<Component*>> _refreshLists;
    std::size_t _refreshDepth = 0;

    std::shared_ptr<rx::Subject<Scene*>> _sceneLoaded = std::make_shared<rx::Subject<Scene*>>();
    std::shared_ptr<rx::Subject<Scene*>> _sceneUnloaded = std::make_shared<rx::Subject<Scene*>>();
    std::vector<rx::DisposablePtr> _loopHooks;
    SceneManager* _previousCurrent;
};

}  // namespace engine::scene
