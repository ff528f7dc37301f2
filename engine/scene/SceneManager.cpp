/*
 * Owns the loaded scenes and drives the life of their objects through handlers on the frame loop.
 * Loading, copying and moving objects end in RefreshComponent, which compares a component's flags
 * with the state of its object and makes the Awake, OnEnable and OnDisable calls that are due.
 * Start comes later from a queue, and only a started, running component sits in the hook lists
 * that the fixed, update and late phases walk. Destroying unlinks an object at once but parks its
 * memory until the end of the frame, after the timed destroys and the scene requests have run.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/FieldCodecs.h"
#include "engine/time/TimeType.h"

namespace engine::scene {

namespace {

// Each new manager puts itself here and remembers the one before, which its destructor puts back.
SceneManager* currentManager = nullptr;

// Slack for delays summed from float frame deltas.
constexpr double kDueTolerance = 1e-9;

std::string Describe(const Component& component) {
    return component.Type().Name() + " on \"" + component.Name() + "\"";
}

// Parents come before their children. Callers gather the tree first because the hooks they run may
// change the child lists.
void CollectTree(GameObject& root, std::vector<GameObject*>& objects) {
    objects.push_back(&root);
    Transform& transform = root.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        CollectTree(transform.GetChild(i).GetGameObject(), objects);
}

// An object's components come before those of its children, so in a Refresh the parent awakes
// first.
void CollectComponents(GameObject& root, std::vector<Component*>& components) {
    for (std::size_t i = 0; i < root.ComponentCount(); ++i) components.push_back(&root.GetComponentAt(i));
    Transform& transform = root.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        CollectComponents(transform.GetChild(i).GetGameObject(), components);
}

// The folder and the last extension go: levels/forest.json becomes forest.
std::string StemOf(const std::string& file) { return std::filesystem::path(file).stem().string(); }

}  // namespace

// Runs one hook and turns what it throws into a console error, so that one failing component does
// not stop the pass over the others. The hook may disable or destroy its own component, so a
// caller that goes on using it must check its state again.
template <class F>
void SceneManager::Call(Component& component, const char* hook, F&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        device::Console::Error(std::string(hook) + " of " + Describe(component) + " threw: " + error.what());
    } catch (...) {
        device::Console::Error(std::string(hook) + " of " + Describe(component) +
                               " threw a non-standard exception");
    }
}

SceneManager::SceneManager(loop::FrameLoop& loop, SceneManagerOptions options)
    : _loop(loop),
      _registry(options.registry ? options.registry : &ComponentRegistry::Global()),
      _contentRoot(std::move(options.contentRoot)),
      _previousCurrent(currentManager) {
    // The constructor of Scene is private, which rules out make_unique here.
    _persistent.reset(new Scene(*this, Scene::Kind::Persistent, "DontDestroyOnLoad", -1, ""));
    _persistent->_live = true;
    // Left not live, so RefreshComponent treats the components of templates as inactive and they
    // do not awake.
    _templates.reset(new Scene(*this, Scene::Kind::Templates, "Templates", -1, ""));
    // A start scene without a file lets objects be created before the first load.
    std::unique_ptr<Scene> untitled(new Scene(*this, Scene::Kind::Loaded, "Untitled", -1, ""));
    untitled->_live = true;
    _active = untitled.get();
    _scenes.push_back(std::move(untitled));
    _content = std::make_unique<detail::ContentLoader>(*this);

    // Headroom so that ordinary frames never grow these.
    for (HookList& list : _hooks) list.items.reserve(256);
    _startQueue.reserve(256);
    _contacts.reserve(64);
    _contactsRunning.reserve(64);

    namespace HandlerOrder = loop::HandlerOrder;
    using loop::Phase;
    // Starts are flushed here as well as in Update, so that Start comes before a component's first
    // FixedUpdate or Update, whichever phase is first. The handlers capture this, which is why the
    // destructor disposes them before anything else.
    _loopHooks.push_back(_loop.AddHandler(Phase::FixedUpdate, HandlerOrder::Ticks, [this] {
        FlushStarts();
        RunHooks(Hook::FixedUpdate);
    }));
    _loopHooks.push_back(
        _loop.AddHandler(Phase::PhysicsEvents, HandlerOrder::Ticks, [this] { RunContacts(); }));
    _loopHooks.push_back(_loop.AddHandler(Phase::Update, HandlerOrder::Ticks, [this] {
        FlushStarts();
        RunHooks(Hook::Update);
    }));
    _loopHooks.push_back(
        _loop.AddHandler(Phase::LateUpdate, HandlerOrder::Ticks, [this] { RunHooks(Hook::LateUpdate); }));
    _loopHooks.push_back(
        _loop.AddHandler(Phase::EndOfFrame, HandlerOrder::Ticks, [this] { RunEndOfFrame(); }));
    // Set last: if something above throws, no destructor runs to put the previous manager back.
    currentManager = this;
}

SceneManager::~SceneManager() {
    for (auto& hook : _loopHooks) hook->Dispose();
    _loopHooks.clear();
    // Their tasks end as cancelled once the last copy of each source goes.
    _requests.clear();
    // Delayed destroys need not be kept, as all scene content is destroyed below.
    _destroys.clear();
    _contacts.clear();

    // Objects get their OnDisable and OnDestroy, as when a game quits.
    while (!_scenes.empty()) {
        // The scene stays in the list while its hooks and the unload listeners run, and is freed
        // only by the pop. The persistent scene goes after all of these, so their hooks can still
        // reach its objects.
        UnloadInternal(*_scenes.back(), true);
        _scenes.pop_back();
    }
    _active = nullptr;
    std::vector<GameObject*> persistent;
    // Copied first, because DestroyObjectNow takes each root out of _roots.
    for (const auto& root : _persistent->_roots) persistent.push_back(root.get());
    for (GameObject* root : persistent) DestroyObjectNow(*root);
    FreeDestroyed();

    // If a newer manager has become current, it stays so.
    if (currentManager == this) currentManager = _previousCurrent;
}

SceneManager& SceneManager::Current() {
    if (!currentManager) throw std::logic_error("No scene manager exists");
    return *currentManager;
}

bool SceneManager::HasCurrent() noexcept { return currentManager != nullptr; }

// --- scenes ---

void SceneManager::RegisterScene(int index, std::string file) { _sceneFiles[index] = std::move(file); }

// Checks the index at the call but leaves the load to RunSceneRequests, so that scenes are not
// swapped underneath a running hook. The task ends once the load has run, and fails with whatever
// LoadSceneNow threw.
task::Task<> SceneManager::LoadScene(int index, LoadSceneMode mode) {
    if (!IsSceneRegistered(index))
        throw std::invalid_argument("Scene " + std::to_string(index) + " is not registered");
    SceneRequest request{true, index, mode, {}};
    // Taken before the request is moved into the queue, which leaves request.done moved from.
    task::Task<> done = request.done.Task();
    _requests.push_back(std::move(request));
    return done;
}

// The index is looked up only when the request runs, so a scene whose load was queued earlier in
// the same frame can be unloaded. If none is loaded by then, the task fails instead of this call.
// The mode plays no part in an unload.
task::Task<> SceneManager::UnloadScene(int index) {
    SceneRequest request{false, index, LoadSceneMode::Additive, {}};
    task::Task<> done = request.done.Task();
    _requests.push_back(std::move(request));
    return done;
}

// Builds the content aside, puts the scene in the list, injects it, and only then makes it live
// and refreshes its roots. With a container, the built components are thus all injected before the
// first Awake. A failed injection takes the new scene out again, but the scenes that a Single load
// has already unloaded do not come back.
Scene& SceneManager::LoadSceneNow(int index, LoadSceneMode mode) {
    auto file = _sceneFiles.find(index);
    if (file == _sceneFiles.end())
        throw std::invalid_argument("Scene " + std::to_string(index) + " is not registered");

    std::unique_ptr<Scene> owned(new Scene(*this, Scene::Kind::Loaded, StemOf(file->second), index,
                                           detail::ContentLoader::Normalize(file->second)));
    // Bad content throws here, before anything loaded is touched.
    const std::vector<GameObject*> built = _content->BuildScene(file->second, *owned);

    if (mode == LoadSceneMode::Single) {
        // Cleared ahead of the unloads, so that OnDestroy hooks cannot put new root objects into a
        // scene that is about to go. Creating one without a parent throws until the new scene is
        // active.
        _active = nullptr;
        while (!_scenes.empty()) {
            UnloadInternal(*_scenes.back(), true);
            _scenes.pop_back();
        }
    }
    Scene& scene = *owned;
    _scenes.push_back(std::move(owned));
    // An additive load leaves the active scene alone unless there is none.
    if (mode == LoadSceneMode::Single || !_active) _active = &scene;

    try {
        if (_provider) scene._container = _provider(scene);
        if (scene._container) {
            for (GameObject* object : built) {
                // Indexed, with the size read on each turn, because Inject is foreign code and a
                // component added during it would grow this vector.
                for (std::size_t i = 0; i < object->_components.size(); ++i)
                    object->_components[i]->Inject(*scene._container);
            }
        }
    } catch (...) {
        // Not announced, since the loaded event has not been sent for this scene either.
        UnloadInternal(scene, false);
        auto at =
            std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
        _scenes.erase(at);
        if (_active == &scene) _active = _scenes.empty() ? nullptr : _scenes.front().get();
        throw;
    }

    // Until this is set, RefreshComponent sees the whole scene as inactive, which holds back hooks
    // during building and injection.
    scene._live = true;
    // A copy, as Awake may add, move or destroy roots. One destroyed by an earlier root's hook
    // stays in memory until FreeDestroyed, so it can still be asked below.
    std::vector<GameObject*> roots = scene.GetRootGameObjects();
    for (GameObject* root : roots) {
        if (!root->IsDestroyed()) Refresh(*root);
    }
    _sceneLoaded->OnNext(&scene);
    return scene;
}

void SceneManager::UnloadSceneNow(Scene& scene) {
    auto at = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    if (at == _scenes.end()) throw std::invalid_argument("The scene \"" + scene.Name() + "\" is not loaded");
    if (_scenes.size() == 1) throw std::logic_error("Unloading the last loaded scene is not supported");
    // The first other scene takes over: with A, B and C loaded, unloading an active A makes B
    // active, and unloading an active C makes A active. This comes before the hooks run, so that
    // root objects they create land in a scene that stays.
    if (_active == &scene) _active = (at == _scenes.begin() ? at + 1 : _scenes.begin())->get();
    UnloadInternal(scene, true);
    // Searched again because hooks and listeners may have loaded a scene meanwhile, and a grown or
    // changed vector makes the old iterator invalid.
    at = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    _scenes.erase(at);
}

// Empties the scene but leaves it in _scenes. The caller erases it afterwards, so the reference
// given to the unload listeners is still good while they run.
void SceneManager::UnloadInternal(Scene& scene, bool announce) {
    // Two passes catch what OnDestroy hooks create in the scene; anything later goes unhooked.
    for (int pass = 0; pass < 2 && !scene._roots.empty(); ++pass) {
        std::vector<GameObject*> roots = scene.GetRootGameObjects();
        for (GameObject* root : roots) DestroyObjectNow(*root);
    }
    // From here on nothing in the scene can awake, so the rest can be taken apart without hooks.
    scene._live = false;
    while (!scene._roots.empty()) {
        std::vector<GameObject*> objects;
        CollectTree(*scene._roots.back(), objects);
        for (GameObject* object : objects) {
            for (auto& component : object->_components) KillComponent(*component);
        }
        // Detach shortens _roots by one root and its whole tree, which is what ends this loop.
        _deadObjects.push_back(Detach(*scene._roots.back()));
    }
    try {
        scene._disposables->Dispose();
    } catch (const std::exception& error) {
        device::Console::Error("Disposing scene \"" + scene.Name() + "\" threw: " + error.what());
    }
    // Released after the disposables have ended, as they may still need it. Others who share the
    // container keep it alive.
    scene._container.reset();
    if (announce) _sceneUnloaded->OnNext(&scene);
}

void SceneManager::SetActiveScene(Scene& scene) {
    // The persistent and template scenes are not in _scenes and are refused, as is a scene still
    // being injected, which is listed but not yet live.
    const bool loaded = std::any_of(_scenes.begin(), _scenes.end(),
                                    [&](const auto& s) { return s.get() == &scene && s->_live; });
    if (!loaded) throw std::invalid_argument("Only a loaded scene can be active");
    _active = &scene;
}

// One index can be loaded several times; the scene that was loaded first is found. An index of -1
// finds the start scene while it is loaded.
Scene* SceneManager::GetSceneByIndex(int index) const {
    for (const auto& scene : _scenes) {
        if (scene->_live && scene->_buildIndex == index) return scene.get();
    }
    return nullptr;
}

void SceneManager::RunSceneRequests() {
    if (_requests.empty()) return;
    // Moved aside because a request made during this loop would otherwise grow the vector being
    // walked. The clear after it puts the moved-from vector into a known empty state.
    std::vector<SceneRequest> requests = std::move(_requests);
    _requests.clear();
    for (SceneRequest& request : requests) {
        try {
            if (request.load) {
                LoadSceneNow(request.index, request.mode);
            } else {
                Scene* scene = GetSceneByIndex(request.index);
                if (!scene)
                    throw std::invalid_argument("Scene " + std::to_string(request.index) + " is not loaded");
                UnloadSceneNow(*scene);
            }
        } catch (...) {
            // A failed request ends its own task only; the requests after it still run, in the
            // order they were made.
            request.done.TrySetException(std::current_exception());
            continue;
        }
        // Awaiting code continues inside this call; what it requests waits for the next frame.
        request.done.TrySetResult();
    }
}

// --- templates and objects ---

GameObject& SceneManager::LoadTemplate(const std::string& file) { return *_content->Template(file).root; }

// The caller must hand the result to AttachChild or AttachRoot, which give it its owner.
std::unique_ptr<GameObject> SceneManager::MakeObject(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
}

// An object has one owner: its parent's _children or a scene's _roots. Only a root carries a
// _scene, so moving a tree to another scene changes one pointer, and RootSceneOf finds it for the
// rest. Attaching runs no hooks; the caller refreshes once the tree is complete.
void SceneManager::AttachChild(std::unique_ptr<GameObject> child, Transform& parent) {
    child->_scene = nullptr;
    child->_transform._parent = &parent;
    child->_transform.MarkWorldDirty();
    parent._children.push_back(std::move(child));
}

void SceneManager::AttachRoot(std::unique_ptr<GameObject> root, Scene& scene) {
    root->_transform._parent = nullptr;
    root->_transform.MarkWorldDirty();
    root->_scene = &scene;
    scene._roots.push_back(std::move(root));
}

// Undoes either attach and passes ownership to the caller, who must attach the object again or
// park it in _deadObjects. Dropping the result would free the whole tree on the spot, even while a
// hook further up the stack still uses it.
std::unique_ptr<GameObject> SceneManager::Detach(GameObject& object) {
    auto take = [&object](std::vector<std::unique_ptr<GameObject>>& list) {
        auto at =
            std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == &object; });
        // The object's parent or scene pointer must agree with the list that owns it.
        if (at == list.end())
            throw std::logic_error("Object \"" + object.Name() + "\" is not where it claims to be");
        // Moved out before the erase, which would otherwise delete the object.
        std::unique_ptr<GameObject> owned = std::move(*at);
        list.erase(at);
        return owned;
    };
    std::unique_ptr<GameObject> owned;
    if (Transform* parent = object._transform._parent) {
        owned = take(parent->_children);
        object._transform._parent = nullptr;
        object._transform.MarkWorldDirty();
    } else if (object._scene) {
        owned = take(object._scene->_roots);
        object._scene = nullptr;
    } else {
        throw std::logic_error("Object \"" + object.Name() + "\" has no owner");
    }
    return owned;
}

// Null for a tree that has no owner at the moment, as between Detach and the next attach.
Scene* SceneManager::RootSceneOf(const GameObject& object) const noexcept {
    const Transform* at = &object._transform;
    while (at->_parent) at = at->_parent;
    return at->_gameObject._scene;
}

// False for templates, for a scene still being injected and for a detached tree, so
// RefreshComponent wakes nothing in them.
bool SceneManager::IsLive(const GameObject& object) const noexcept {
    const Scene* scene = RootSceneOf(object);
    return scene && scene->_live;
}

// No Refresh is needed here: hooks come into play when AddComponentTo puts components on the
// object.
GameObject& SceneManager::CreateGameObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> object = MakeObject(std::move(name));
    GameObject& created = *object;
    if (parent) {
        if (parent->GetGameObject().IsDestroyed())
            throw std::invalid_argument("The parent has been destroyed");
        AttachChild(std::move(object), *parent);
    } else {
        if (!_active) throw std::logic_error("No scene is active");
        AttachRoot(std::move(object), *_active);
    }
    return created;
}

// Copies a tree without attaching it or running hooks, and enters each copied object and component
// in copies beside its original. References are left for RemapTree, since a field may point to a
// part of the tree that has not been copied yet.
std::unique_ptr<GameObject> SceneManager::CloneTree(const GameObject& original, detail::CloneMap& copies) {
    std::unique_ptr<GameObject> copy = MakeObject(original._name);
    copy->_tag = original._tag;
    copy->_layer = original._layer;
    copy->_activeSelf = original._activeSelf;
    copy->_transform._localPosition = original._transform._localPosition;
    copy->_transform._localRotation = original._transform._localRotation;
    copy->_transform._localScale = original._transform._localScale;
    copy->_transform.MarkWorldDirty();
    copies.Add(original, *copy);
    for (const auto& component : original._components) {
        // Components on their way out get no copy, so asking InstantiateFor for one of them ends
        // in its exception.
        if (component->IsDestroyed() || component->_destroying) continue;
        std::unique_ptr<Component> made = component->_type->Create();
        made->_gameObject = copy.get();
        made->_type = component->_type;
        // Of the state flags only this one is carried over. Flags such as _awake and _started are
        // not, so the copy goes through its own Awake and Start.
        made->_enabled = component->_enabled;
        for (const FieldInfo& field : component->_type->Fields()) field.copy(*component, *made);
        copies.Add(*component, *made);
        copy->_components.push_back(std::move(made));
    }
    for (const auto& child : original._transform._children) {
        if (child->IsDestroyed()) continue;
        AttachChild(CloneTree(*child, copies), copy->_transform);
    }
    return copy;
}

// Must run after the whole tree has been cloned, when copies knows every counterpart. Fields
// without a remap function stay as they were copied.
void SceneManager::RemapTree(GameObject& copy, const detail::CloneMap& copies) {
    for (const auto& component : copy._components) {
        for (const FieldInfo& field : component->_type->Fields()) {
            if (field.remap) field.remap(*component, copies);
        }
    }
    for (const auto& child : copy._transform._children) RemapTree(*child, copies);
}

// Sets the pose in world terms below whatever parent the object has now, so it must follow the
// attach. The local scale is the wanted scale divided by the parent's: 3 below a parent of 2 gives
// 1.5. An axis on which the parent's scale is 0 keeps its local scale, since there is nothing to
// divide by.
void SceneManager::ApplyWorldPose(Transform& transform, const glm::vec3& position, const glm::quat& rotation,
                                  const glm::vec3& scale) {
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    const glm::vec3 parentScale = transform._parent ? transform._parent->LossyScale() : glm::vec3(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        if (parentScale[axis] != 0.0f) transform._localScale[axis] = scale[axis] / parentScale[axis];
    }
    transform.MarkWorldDirty();
}

// The object asked for is the original itself, so its counterpart is the new root and the cast
// holds.
GameObject& SceneManager::Instantiate(const GameObject& original, const InstantiateOptions& options) {
    return static_cast<GameObject&>(InstantiateFor(original, original, options));
}

GameObject& SceneManager::Instantiate(const GameObject& original, Transform* parent,
                                      bool worldPositionStays) {
    InstantiateOptions options;
    options.parent = parent;
    options.worldPositionStays = worldPositionStays;
    return Instantiate(original, options);
}

// The pose is in world space, also below a parent, because it is set after the copy has been
// attached.
GameObject& SceneManager::Instantiate(const GameObject& original, const glm::vec3& position,
                                      const glm::quat& rotation, Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    return Instantiate(original, options);
}

// Copies a tree and returns the copy of wanted, which is the original itself or something inside
// its tree. The order is clone, remap, attach, pose, inject and only then Refresh, so that Awake
// finds the copy in its final place with its dependencies given. The original may be a template,
// but the parent may not.
Object& SceneManager::InstantiateFor(const GameObject& original, const Object& wanted,
                                     const InstantiateOptions& options) {
    if (original.IsDestroyed()) throw std::invalid_argument("Cannot copy a destroyed object");
    Transform* parent = options.parent;
    if (parent && (parent->GetGameObject().IsDestroyed() || parent->GetGameObject().IsTemplate()))
        throw std::invalid_argument("A copy's parent must be a live scene object");
    if (!parent && !_active) throw std::logic_error("No scene is active");

    const Transform& source = original._transform;
    const glm::vec3 worldPosition = source.Position();
    const glm::quat worldRotation = source.Rotation();
    const glm::vec3 worldScale = source.LossyScale();

    detail::CloneMap copies;
    std::unique_ptr<GameObject> copy = CloneTree(original, copies);
    RemapTree(*copy, copies);
    GameObject& result = *copy;
    // Looked up while the local pointer still owns the copy, so throwing here frees it before it
    // was attached or had a hook called.
    Object* counterpart = copies.Find(&wanted);
    if (!counterpart) throw std::invalid_argument("The component is not part of the copied object");

    if (parent) {
        AttachChild(std::move(copy), *parent);
        // Without the flag the copied local pose stands: a local position of (1, 0, 0) stays that,
        // now counted from the new parent.
        if (options.worldPositionStays)
            ApplyWorldPose(result._transform, worldPosition, worldRotation, worldScale);
    } else {
        AttachRoot(std::move(copy), *_active);
        // At the root no parent adds to the pose, so the original's world pose becomes the local
        // one. An original at x = 2 below a plain parent at x = 5 gives a copy at x = 7.
        ApplyWorldPose(result._transform, worldPosition, worldRotation, worldScale);
    }
    if (options.position) result._transform.SetPosition(*options.position);
    if (options.rotation) result._transform.SetRotation(*options.rotation);
    if (options.container) InjectGameObject(result, *options.container);
    Refresh(result);
    // Awake may already have destroyed the copy. The reference then stays readable until
    // FreeDestroyed.
    return *counterpart;
}

// Inactive objects are injected too, as they may be switched on later. The objects are gathered
// first and the components walked by index, since Inject may add to them.
void SceneManager::InjectGameObject(GameObject& object, di::Container& container) {
    std::vector<GameObject*> objects;
    CollectTree(object, objects);
    for (GameObject* member : objects) {
        for (std::size_t i = 0; i < member->_components.size(); ++i) {
            Component& component = *member->_components[i];
            if (!component.IsDestroyed()) component.Inject(container);
        }
    }
}

// Owner and type are set before RefreshComponent, which reads both. On a live, active object Awake
// and OnEnable run inside this call. Nothing is injected here, so a component that needs a
// container must be injected by the caller, after its Awake.
Component& SceneManager::AddComponentTo(GameObject& object, ComponentType& type) {
    if (object.IsDestroyed()) throw std::logic_error("Cannot add a component to a destroyed object");
    std::unique_ptr<Component> owned = type.Create();
    owned->_gameObject = &object;
    owned->_type = &type;
    Component& component = *owned;
    object._components.push_back(std::move(owned));
    RefreshComponent(component);
    return component;
}

void SceneManager::Reparent(Transform& child, Transform* parent, bool worldPositionStays) {
    GameObject& object = child._gameObject;
    if (object.IsDestroyed()) throw std::invalid_argument("Cannot move a destroyed object");
    if (parent) {
        // A loop of parents would leave RootSceneOf climbing without end.
        if (parent->IsChildOf(child)) throw std::invalid_argument("An object cannot be placed below itself");
        if (parent->_gameObject.IsDestroyed()) throw std::invalid_argument("The parent has been destroyed");
        if (parent->_gameObject.IsTemplate() != object.IsTemplate())
            throw std::invalid_argument("Objects do not move between templates and scenes");
    }
    if (child._parent == parent) return;
    // Read before Detach clears the links that lead to it. A child moved to the top becomes a root
    // of the scene it is already in, not of the active one.
    Scene* scene = RootSceneOf(object);
    if (!parent && !scene) throw std::logic_error("Object \"" + object.Name() + "\" has no scene");

    // Read while the old parent still counts; below the new one the same local values mean another
    // place.
    const glm::vec3 position = child.Position();
    const glm::quat rotation = child.Rotation();
    const glm::vec3 scale = child.LossyScale();
    std::unique_ptr<GameObject> owned = Detach(object);
    if (parent) {
        AttachChild(std::move(owned), *parent);
    } else {
        AttachRoot(std::move(owned), *scene);
    }
    if (worldPositionStays) ApplyWorldPose(child, position, rotation, scale);
    // The new parent may be inactive or lie in a scene with another live state, which can call for
    // OnDisable, OnEnable or even a first Awake.
    Refresh(object);
}

// A Single load empties only the scenes in _scenes, so a root moved to _persistent outlives it. A
// second call does nothing, because the object's scene is then no longer of kind Loaded.
void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.IsDestroyed() || object._destroying) return;
    if (object._transform._parent) {
        device::Console::Warning("DontDestroyOnLoad only works for root objects; \"" + object.Name() +
                                 "\" has a parent");
        return;
    }
    Scene* scene = object._scene;
    if (!scene || scene->_kind != Scene::Kind::Loaded) return;
    AttachRoot(Detach(object), *_persistent);
    // Matters if the object left a scene that was not live yet, as during injection: the
    // persistent scene is live, so its components awake now.
    Refresh(object);
}

// Keeps at most one entry for a container: the old one goes first, along with those of containers
// that have died, and a null parent adds none. The container is held weakly, so an entry does not
// keep it alive.
void SceneManager::SetDefaultParent(const std::shared_ptr<di::Container>& container, Transform* parent) {
    if (!container) throw std::invalid_argument("container");
    std::erase_if(_defaultParents, [&](const auto& entry) {
        return entry.first.expired() || entry.first.lock() == container;
    });
    if (parent) _defaultParents.emplace_back(container, Handle<Transform>(parent));
}

Transform* SceneManager::DefaultParentOf(const di::Container& container) const {
    for (const auto& [owner, parent] : _defaultParents) {
        // Locking proves that the container is still alive, so the address cannot be that of a
        // dead one whose memory was used again. A destroyed parent reads as null through its
        // handle.
        if (auto locked = owner.lock(); locked.get() == &container) return parent.Get();
    }
    return nullptr;
}

// --- hooks ---

void SceneManager::Refresh(GameObject& root) {
    // A hook called below may refresh another tree before this one is done, so each depth has its
    // own list, kept for reuse. The outer call uses list 0, and an Instantiate inside its Awake
    // uses list 1.
    if (_refreshDepth == _refreshLists.size()) _refreshLists.emplace_back();
    std::vector<Component*>& components = _refreshLists[_refreshDepth];
    components.clear();
    // Gathered before any hook runs. Components that hooks destroy meanwhile stay in memory until
    // FreeDestroyed, and RefreshComponent passes over them.
    CollectComponents(root, components);
    ++_refreshDepth;
    struct DepthGuard {
        std::size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{_refreshDepth};
    // Indexed: the list itself never changes while it is walked.
    for (std::size_t i = 0; i < components.size(); ++i) RefreshComponent(*components[i]);
}

// Brings one component in line with its object, its enabled flag and its scene; with nothing
// changed it does nothing, so whole trees can be refreshed at will. Awake comes once, at the first
// time the object is active, even for a disabled component. The flags change before the hook is
// called, so a refresh from inside the hook does not call it again.
void SceneManager::RefreshComponent(Component& component) {
    GameObject& object = *component._gameObject;
    auto gone = [&] { return component.IsDestroyed() || component._destroying || object._destroying; };
    if (gone()) return;
    const bool active = IsLive(object) && object.ActiveInHierarchy();
    if (!active) {
        if (component._running) {
            component._running = false;
            Leave(component);
            Call(component, "OnDisable", [&] { component.OnDisable(); });
        }
        return;
    }
    if (!component._awake) {
        component._awake = true;
        component._startFrame = _loop.FrameCount();
        // Queued once, at Awake; FlushStarts passes over the entry while the component is
        // disabled. The slot is its index in the queue, so that it can be taken out without a
        // search.
        component._startSlot = static_cast<std::int32_t>(_startQueue.size());
        _startQueue.push_back(&component);
        Call(component, "Awake", [&] { component.Awake(); });
        // Awake may have switched its own object off or destroyed it.
        if (gone() || !IsLive(object) || !object.ActiveInHierarchy()) return;
    }
    if (component._enabled && !component._running) {
        component._running = true;
        // A component that has had its Start goes straight back into the hook lists. One that has
        // not waits for FlushStarts, which joins it after Start, so that Update cannot come first.
        if (component._started) {
            Join(component);
        } else {
            component._startFrame = _loop.FrameCount();
        }
        Call(component, "OnEnable", [&] { component.OnEnable(); });
    } else if (!component._enabled && component._running) {
        component._running = false;
        Leave(component);
        Call(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

// Enters the component in the list of each hook its type has. A slot of 0 or more means it is
// already there, which prevents a second entry. New entries go to the end, so a component switched
// off and on again runs after those that stayed.
void SceneManager::Join(Component& component) {
    for (int hook = 0; hook < kHookCount; ++hook) {
        if (!component._type->HasHook(static_cast<Hook>(hook)) || component._slots[hook] >= 0) continue;
        HookList& list = _hooks[static_cast<std::size_t>(hook)];
        component._slots[hook] = static_cast<std::int32_t>(list.items.size());
        list.items.push_back(&component);
    }
}

// The entry is set to null instead of erased, because a pass may be walking the list and the slots
// of other components are indices into it. The dirty flag has RunHooks close the gap later.
void SceneManager::Leave(Component& component) {
    for (int hook = 0; hook < kHookCount; ++hook) {
        std::int32_t& slot = component._slots[hook];
        if (slot < 0) continue;
        HookList& list = _hooks[static_cast<std::size_t>(hook)];
        list.items[static_cast<std::size_t>(slot)] = nullptr;
        list.dirty = true;
        slot = -1;
    }
}

// Tells the type first, then takes this one component out of the list. Other components of the
// type keep the entries they have.
void SceneManager::DropHook(Component& component, Hook hook) {
    component._type->DropHook(hook);
    std::int32_t& slot = component._slots[static_cast<int>(hook)];
    if (slot < 0) return;
    HookList& list = _hooks[static_cast<std::size_t>(hook)];
    list.items[static_cast<std::size_t>(slot)] = nullptr;
    list.dirty = true;
    slot = -1;
}

// Leaves a null for the same reason as Leave: FlushStarts may be in the middle of the queue.
void SceneManager::RemoveFromStartQueue(Component& component) {
    if (component._startSlot < 0) return;
    _startQueue[static_cast<std::size_t>(component._startSlot)] = nullptr;
    component._startSlot = -1;
    _startQueueDirty = true;
}

// Closes the gaps, keeps the order and corrects the slots: A, null, B becomes A, B, and B's slot
// goes from 2 to 1. Must not run during a pass, whose index would then point at the wrong
// component. Writing into the walked list works because kept never gets ahead of the read
// position.
void SceneManager::Compact(HookList& list, Hook hook) {
    std::size_t kept = 0;
    for (Component* component : list.items) {
        if (!component) continue;
        component->_slots[static_cast<int>(hook)] = static_cast<std::int32_t>(kept);
        list.items[kept++] = component;
    }
    list.items.resize(kept);
    list.dirty = false;
}

void SceneManager::RunHooks(Hook hook) {
    HookList& list = _hooks[static_cast<std::size_t>(hook)];
    if (list.dirty && list.running == 0) Compact(list, hook);
    // Counts passes over this list that are inside one another, so that only the outermost one
    // compacts it.
    ++list.running;
    // Components that join during the pass wait for the next one.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read from the list on each turn, since an earlier hook may have set this entry to null
        // or made the list move its storage by growing.
        Component* component = list.items[i];
        if (!component) continue;
        switch (hook) {
            case Hook::FixedUpdate:
                Call(*component, "FixedUpdate", [component] { component->FixedUpdate(); });
                break;
            case Hook::Update:
                Call(*component, "Update", [component] { component->Update(); });
                break;
            case Hook::LateUpdate:
                Call(*component, "LateUpdate", [component] { component->LateUpdate(); });
                break;
        }
    }
    --list.running;
    if (list.dirty && list.running == 0) Compact(list, hook);
}

void SceneManager::FlushStarts() {
    if (_startQueue.empty()) return;
    const std::uint64_t frame = _loop.FrameCount();
    // Components that awake during these Starts are queued behind this point and wait for a later
    // flush.
    const std::size_t count = _startQueue.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _startQueue[i];
        // Start needs a frame later than the one of Awake or of the latest enabling before it: a
        // component enabled in frame 10 starts in frame 11 at the earliest. Entries passed over
        // stay queued.
        if (!component || !component->_running || component->_startFrame >= frame) continue;
        // The entry goes and _started is set before the call, so that Start runs once, whatever it
        // does to its own component.
        _startQueue[i] = nullptr;
        component->_startSlot = -1;
        _startQueueDirty = true;
        component->_started = true;
        Call(*component, "Start", [component] { component->Start(); });
        // Start may have disabled or destroyed the component, which must then stay out of the
        // lists. If it was switched off and on again inside Start, it has joined already, and Join
        // skips the slots it holds.
        if (!component->IsDestroyed() && component->_running) Join(*component);
    }
    if (_startQueueDirty) CompactStartQueue();
}

// Works like Compact and has the same condition, which is why FlushStarts calls it only after its
// loop.
void SceneManager::CompactStartQueue() {
    std::size_t kept = 0;
    for (Component* component : _startQueue) {
        if (!component) continue;
        component->_startSlot = static_cast<std::int32_t>(kept);
        _startQueue[kept++] = component;
    }
    _startQueue.resize(kept);
    _startQueueDirty = false;
}

void SceneManager::RunContacts() {
    if (_contacts.empty()) return;
    // Contacts queued by the hooks below go into the other vector and wait for the next physics
    // events. Swapping lets both vectors keep their memory.
    std::swap(_contacts, _contactsRunning);
    for (Contact& contact : _contactsRunning) {
        GameObject* receiver = contact.receiver.Get();
        // Contacts hold handles because either object may have been destroyed since the contact
        // was queued.
        if (!receiver) continue;
        for (std::size_t i = 0; i < receiver->_components.size(); ++i) {
            Component* component = receiver->_components[i].get();
            // Running is enough: an enabled component gets its contacts even before its Start.
            if (!component->_running) continue;
            if (contact.trigger) {
                GameObject* other = contact.other.Get();
                // An earlier component of this receiver may have destroyed the other object, and
                // OnTriggerEnter takes a reference, so the remaining components get no call.
                if (!other) break;
                Call(*component, "OnTriggerEnter", [&] { component->OnTriggerEnter(*other); });
            } else {
                Call(*component, "OnCollisionEnter", [&] { component->OnCollisionEnter(contact.collision); });
            }
        }
    }
    _contactsRunning.clear();
}

// Only the receiver's components are told; to tell both sides, the caller queues a second contact
// with the objects exchanged.
void SceneManager::QueueTriggerEnter(GameObject& receiver, GameObject& other) {
    _contacts.push_back({Handle<GameObject>(receiver), Handle<GameObject>(other), {}, true});
}

void SceneManager::QueueCollisionEnter(GameObject& receiver, Collision collision) {
    // A copy, taken before the collision itself is moved into the contact.
    Handle<GameObject> other = collision.gameObject;
    _contacts.push_back({Handle<GameObject>(receiver), std::move(other), std::move(collision), false});
}

// --- destruction ---

void SceneManager::Destroy(GameObject& object, float delaySeconds) {
    // Only queues the request; even without a delay the object lives on until DestroyDue at the
    // end of the frame. The due time is on the scaled clock: at 10 seconds a delay of 2.5 gives
    // 12.5, and a negative delay counts as 0. Through the handle, the request lapses if the object
    // goes earlier.
    if (object.IsTemplate()) throw std::invalid_argument("Templates cannot be destroyed");
    if (object.IsDestroyed()) return;
    const double now = _loop.TaskScheduler().Elapsed(time::TimeType::Scaled);
    _destroys.push_back({Handle<Object>(object), now + std::max(0.0f, delaySeconds)});
}

// Shares the queue with whole objects; DestroyDue tells the two apart.
void SceneManager::Destroy(Component& component, float delaySeconds) {
    if (component.GetGameObject().IsTemplate()) throw std::invalid_argument("Templates cannot be destroyed");
    if (component.IsDestroyed()) return;
    const double now = _loop.TaskScheduler().Elapsed(time::TimeType::Scaled);
    _destroys.push_back({Handle<Object>(component), now + std::max(0.0f, delaySeconds)});
}

// The hooks run and the object is unlinked inside this call, but its memory still waits for
// FreeDestroyed, so code further up the stack can go on to ask whether it is destroyed.
void SceneManager::DestroyImmediate(GameObject& object) {
    if (object.IsTemplate()) throw std::invalid_argument("Templates cannot be destroyed");
    DestroyObjectNow(object);
}

void SceneManager::DestroyImmediate(Component& component) {
    if (component.GetGameObject().IsTemplate()) throw std::invalid_argument("Templates cannot be destroyed");
    DestroyComponentNow(component);
}

void SceneManager::DestroyObjectNow(GameObject& object) {
    if (object.IsDestroyed() || object._destroying) return;
    std::vector<GameObject*> objects;
    CollectTree(object, objects);
    // The whole tree is marked before the first hook, so that a hook destroying any part of it
    // again returns at once and RefreshComponent no longer enables anything in it.
    for (GameObject* member : objects) member->_destroying = true;
    // Every OnDisable of the tree, then every OnDestroy, and only then do handles read as null.
    for (GameObject* member : objects) {
        for (std::size_t i = 0; i < member->_components.size(); ++i) {
            Component& component = *member->_components[i];
            if (!component._running) continue;
            component._running = false;
            Leave(component);
            Call(component, "OnDisable", [&] { component.OnDisable(); });
        }
    }
    for (GameObject* member : objects) {
        for (std::size_t i = 0; i < member->_components.size(); ++i) {
            Component& component = *member->_components[i];
            // A component that never awoke gets no OnDestroy. One already marked has its OnDestroy
            // in hand in DestroyComponentNow further up the stack.
            if (!component._awake || component._destroying) continue;
            component._destroying = true;
            Call(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
    }
    for (GameObject* member : objects) {
        for (const auto& component : member->_components) KillComponent(*component);
        member->MarkDestroyed();
    }
    // Only the top object is detached; its children stay in its _children and are freed with it.
    _deadObjects.push_back(Detach(object));
}

// For a single component whose object lives on. If the object is being destroyed too,
// DestroyObjectNow deals with its components and this does nothing.
void SceneManager::DestroyComponentNow(Component& component) {
    if (component.IsDestroyed() || component._destroying || component._gameObject->_destroying) return;
    component._destroying = true;
    if (component._running) {
        component._running = false;
        Leave(component);
        Call(component, "OnDisable", [&] { component.OnDisable(); });
    }
    if (component._awake) Call(component, "OnDestroy", [&] { component.OnDestroy(); });
    KillComponent(component);
    auto& components = component._gameObject->_components;
    // Searched after the hooks, which may have added or removed components and so moved this one.
    auto at = std::find_if(components.begin(), components.end(),
                           [&](const auto& item) { return item.get() == &component; });
    if (at != components.end()) {
        // Kept until the end of the frame, since a Refresh or a hook pass up the stack may still
        // hold the pointer.
        _deadComponents.push_back(std::move(*at));
        components.erase(at);
    }
}

// The start queue and the hook lists hold raw pointers, so the component must leave both before
// its memory goes. Runs no hooks, and a second call changes nothing.
void SceneManager::KillComponent(Component& component) {
    RemoveFromStartQueue(component);
    Leave(component);
    component._running = false;
    component.MarkDestroyed();
}

void SceneManager::DestroyDue() {
    if (_destroys.empty()) return;
    // With the tolerance, a destroy due at 12.5 also goes when the summed clock reads
    // 12.4999999995. The time is read once, so a delayed destroy requested by a hook below waits,
    // while one without delay goes in the next round.
    const double now = _loop.TaskScheduler().Elapsed(time::TimeType::Scaled) + kDueTolerance;
    // OnDestroy hooks may destroy more; what is due by then goes in the same frame.
    for (;;) {
        // What is due is taken out in full before any hook runs, because a hook may add to
        // _destroys, which must not be walked at that moment.
        std::vector<Handle<Object>> due;
        std::size_t kept = 0;
        for (PendingDestroy& pending : _destroys) {
            if (pending.due <= now) {
                due.push_back(std::move(pending.target));
            } else {
                _destroys[kept++] = std::move(pending);
            }
        }
        _destroys.resize(kept);
        if (due.empty()) return;
        for (const Handle<Object>& target : due) {
            Object* object = target.Get();
            // An entry handled earlier may have taken this target with it, as a parent does its
            // children.
            if (!object) continue;
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                DestroyObjectNow(*gameObject);
            } else {
                // The queue is filled only by the two Destroy functions, so what is not a
                // GameObject is a Component.
                DestroyComponentNow(static_cast<Component&>(*object));
            }
        }
    }
}

void SceneManager::FreeDestroyed() {
    if (_deadObjects.empty() && _deadComponents.empty()) return;
    // Taken out first: a component's destructor may still reach the manager.
    std::vector<std::unique_ptr<Component>> components = std::move(_deadComponents);
    std::vector<std::unique_ptr<GameObject>> objects = std::move(_deadObjects);
    _deadComponents.clear();
    _deadObjects.clear();
}

void SceneManager::RunEndOfFrame() {
    DestroyDue();
    RunSceneRequests();
    // Loading and unloading run hooks that may ask for destroys; this second pass keeps those
    // without delay from lasting into the next frame. Freeing comes last, when these steps no
    // longer use the pointers.
    DestroyDue();
    FreeDestroyed();
}

// --- search ---

void SceneManager::VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
    // Recursing through itself rather than a std::function, whose captures would not fit its
    // small buffer: a lookup made every frame must not allocate.
    const auto walk = [&visit, includeInactive](const auto& self, GameObject& object) -> bool {
        // The result says whether the search goes on: true for a skipped object leaves out only
        // its subtree, while false ends the whole visit.
        if (object.IsDestroyed()) return true;
        // An inactive object hides all below it, so checking each object's own flag on the way
        // down is enough to know what is active in the hierarchy.
        if (!includeInactive && !object._activeSelf) return true;
        if (!visit(object)) return false;
        for (std::size_t i = 0; i < object._transform._children.size(); ++i) {
            if (!self(self, *object._transform._children[i])) return false;
        }
        return true;
    };
    auto visitScene = [&](const Scene& scene) {
        for (std::size_t i = 0; i < scene._roots.size(); ++i) {
            if (!walk(walk, *scene._roots[i])) return false;
        }
        return true;
    };
    // Scenes are visited in the order they were loaded and the persistent one last, so a search
    // for one object prefers the loaded scenes. Templates and scenes not yet live are left out.
    for (const auto& scene : _scenes) {
        if (scene->_live && !visitScene(*scene)) return;
    }
    visitScene(*_persistent);
}

// Returns the first active match in visiting order, parents before children, or null.
GameObject* SceneManager::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    VisitObjects(false, [&](GameObject& object) {
        if (object.CompareTag(tag)) found = &object;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> SceneManager::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    VisitObjects(false, [&](GameObject& object) {
        if (object.CompareTag(tag)) found.push_back(&object);
        return true;
    });
    return found;
}

GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    // A plain name matches at any depth. With a slash the first part must name a root:
    // Player/Arm/Hand takes roots called Player and searches below them for Arm/Hand.
    const std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        GameObject* found = nullptr;
        VisitObjects(false, [&](GameObject& object) {
            if (object.Name() == nameOrPath) found = &object;
            return found == nullptr;
        });
        return found;
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    GameObject* found = nullptr;
    VisitObjects(false, [&](GameObject& object) {
        // Returning true moves on to the next object, so several roots of the same name are tried
        // until one has the rest of the path.
        if (object._transform._parent || object.Name() != rootName) return true;
        // The visit has checked only the root itself. The object found below may be switched off,
        // or lie under one that is, so it is checked here.
        if (Transform* below = object._transform.Find(rest);
            below && below->GetGameObject().ActiveInHierarchy())
            found = &below->GetGameObject();
        return found == nullptr;
    });
    return found;
}

}  // namespace engine::scene
