/*
 * Creates, copies, injects and moves game objects and keeps track of who owns them. Ownership is a
 * tree of unique_ptr: a child sits in its parent transform's _children with a null _scene, a root
 * sits in its scene's _roots with a null _parent, and AttachChild, AttachRoot and Detach move
 * objects between those lists. The Instantiate overloads collect options and end in
 * InstantiateFor, which clones the tree, redirects its references, attaches, poses and optionally
 * injects it, and calls Refresh last. Reparent and DontDestroyOnLoad detach, attach again and
 * refresh in the same way.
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
#include "engine/scene/SceneManagerInternals.h"
#include "engine/time/TimeType.h"

namespace engine::scene {

// --- templates and objects ---

GameObject& SceneManager::LoadTemplate(const std::string& file) { return *_content->Template(file).root; }

std::unique_ptr<GameObject> SceneManager::MakeObject(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
}

// _scene is cleared because only a root stores it; RootSceneOf climbs to the top object to read
// it, so moving a root changes the scene of its whole subtree without touching the descendants.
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

// Hands ownership to the caller, who must attach the object again or keep it; dropping the result
// frees the object and its descendants.
std::unique_ptr<GameObject> SceneManager::Detach(GameObject& object) {
    auto take = [&object](std::vector<std::unique_ptr<GameObject>>& list) {
        auto at =
            std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == &object; });
        // The object's back pointer and its owner's list must agree; a mismatch stops here before
        // anything is moved.
        if (at == list.end())
            throw std::logic_error("Object \"" + object.Name() + "\" is not where it claims to be");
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

Scene* SceneManager::RootSceneOf(const GameObject& object) const noexcept {
    const Transform* at = &object._transform;
    while (at->_parent) at = at->_parent;
    return at->_gameObject._scene;
}

bool SceneManager::IsLive(const GameObject& object) const noexcept {
    const Scene* scene = RootSceneOf(object);
    return scene && scene->_live;
}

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

// First of two passes: it builds the objects and copies the field values, which may still refer to
// the original tree. The result belongs to no scene yet and needs RemapTree once the outermost
// call has returned.
std::unique_ptr<GameObject> SceneManager::CloneTree(const GameObject& original, detail::CloneMap& copies) {
    std::unique_ptr<GameObject> copy = MakeObject(original._name);
    copy->_tag = original._tag;
    copy->_layer = original._layer;
    copy->_activeSelf = original._activeSelf;
    copy->_transform._localPosition = original._transform._localPosition;
    copy->_transform._localRotation = original._transform._localRotation;
    copy->_transform._localScale = original._transform._localScale;
    copy->_transform.MarkWorldDirty();
    // Objects and components both go into the map, so that references to either kind can be
    // redirected and InstantiateFor can find the counterpart of a component.
    copies.Add(original, *copy);
    for (const auto& component : original._components) {
        if (component->IsDestroyed() || component->_destroying) continue;
        std::unique_ptr<Component> made = component->_type->Create();
        made->_gameObject = copy.get();
        made->_type = component->_type;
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

// Runs only after the whole tree is cloned, because a field in one branch may refer to an object
// in a branch cloned later. Fields without a remap function stay as copied.
void SceneManager::RemapTree(GameObject& copy, const detail::CloneMap& copies) {
    for (const auto& component : copy._components) {
        for (const FieldInfo& field : component->_type->Fields()) {
            if (field.remap) field.remap(*component, copies);
        }
    }
    for (const auto& child : copy._transform._children) RemapTree(*child, copies);
}

void SceneManager::ApplyWorldPose(Transform& transform, const glm::vec3& position, const glm::quat& rotation,
                                  const glm::vec3& scale) {
    transform.SetPosition(position);
    transform.SetRotation(rotation);
    // The local scale is the wanted world scale divided by the parent's: 6 below a parent of 2
    // gives 3. An axis where the parent's scale is zero keeps its local value, as no division
    // could give an answer.
    const glm::vec3 parentScale = transform._parent ? transform._parent->LossyScale() : glm::vec3(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        if (parentScale[axis] != 0.0f) transform._localScale[axis] = scale[axis] / parentScale[axis];
    }
    transform.MarkWorldDirty();
}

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

GameObject& SceneManager::Instantiate(const GameObject& original, const glm::vec3& position,
                                      const glm::quat& rotation, Transform* parent) {
    InstantiateOptions options;
    options.parent = parent;
    options.position = position;
    options.rotation = rotation;
    return Instantiate(original, options);
}

// wanted is the original, an object below it or a component of either. Its counterpart in the copy
// is returned, so a caller asking for a component gets the matching component of the new tree.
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
    Object* counterpart = copies.Find(&wanted);
    // Thrown before the copy is attached, so a wrong request leaves the scene unchanged.
    if (!counterpart) throw std::invalid_argument("The component is not part of the copied object");

    if (parent) {
        AttachChild(std::move(copy), *parent);
        if (options.worldPositionStays)
            ApplyWorldPose(result._transform, worldPosition, worldRotation, worldScale);
    } else {
        AttachRoot(std::move(copy), *_active);
        // The copy loses the original's parent, so the original's world pose is written into it: a
        // child at local x = 2 below an unrotated, unscaled parent at x = 5 is copied to x = 7.
        ApplyWorldPose(result._transform, worldPosition, worldRotation, worldScale);
    }
    if (options.position) result._transform.SetPosition(*options.position);
    if (options.rotation) result._transform.SetRotation(*options.rotation);
    // Dependencies go in before Refresh, the same order LoadSceneNow keeps.
    if (options.container) InjectGameObject(result, *options.container);
    Refresh(result);
    return *counterpart;
}

void SceneManager::InjectGameObject(GameObject& object, di::Container& container) {
    std::vector<GameObject*> objects;
    detail::CollectTree(object, objects);
    for (GameObject* member : objects) {
        for (std::size_t i = 0; i < member->_components.size(); ++i) {
            Component& component = *member->_components[i];
            if (!component.IsDestroyed()) component.Inject(container);
        }
    }
}

Component& SceneManager::AddComponentTo(GameObject& object, ComponentType& type) {
    if (object.IsDestroyed()) throw std::logic_error("Cannot add a component to a destroyed object");
    std::unique_ptr<Component> owned = type.Create();
    owned->_gameObject = &object;
    owned->_type = &type;
    Component& component = *owned;
    // Owned by the object before RefreshComponent, so code reached from there already finds the
    // component on it.
    object._components.push_back(std::move(owned));
    RefreshComponent(component);
    return component;
}

void SceneManager::Reparent(Transform& child, Transform* parent, bool worldPositionStays) {
    GameObject& object = child._gameObject;
    if (object.IsDestroyed()) throw std::invalid_argument("Cannot move a destroyed object");
    if (parent) {
        // IsChildOf also holds for the transform itself, so this refuses both a self-parent and a
        // cycle through a descendant.
        if (parent->IsChildOf(child)) throw std::invalid_argument("An object cannot be placed below itself");
        if (parent->_gameObject.IsDestroyed()) throw std::invalid_argument("The parent has been destroyed");
        if (parent->_gameObject.IsTemplate() != object.IsTemplate())
            throw std::invalid_argument("Objects do not move between templates and scenes");
    }
    if (child._parent == parent) return;
    // Read before detaching: afterwards a former child no longer leads to its scene, yet a child
    // moved to the top has to become a root of that scene.
    Scene* scene = RootSceneOf(object);
    if (!parent && !scene) throw std::logic_error("Object \"" + object.Name() + "\" has no scene");

    // World values depend on the old parent, so they are taken before it is cut off.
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
    Refresh(object);
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.IsDestroyed() || object._destroying) return;
    if (object._transform._parent) {
        device::Console::Warning("DontDestroyOnLoad only works for root objects; \"" + object.Name() +
                                 "\" has a parent");
        return;
    }
    Scene* scene = object._scene;
    // Only roots of a Loaded scene move; a root in another kind of scene, or in none, stays where
    // it is.
    if (!scene || scene->_kind != Scene::Kind::Loaded) return;
    AttachRoot(Detach(object), *_persistent);
    Refresh(object);
}

void SceneManager::SetDefaultParent(const std::shared_ptr<di::Container>& container, Transform* parent) {
    if (!container) throw std::invalid_argument("container");
    // Keeps at most one entry per container and sweeps out entries whose container is gone. A null
    // parent therefore just removes the setting.
    std::erase_if(_defaultParents, [&](const auto& entry) {
        return entry.first.expired() || entry.first.lock() == container;
    });
    if (parent) _defaultParents.emplace_back(container, Handle<Transform>(parent));
}

Transform* SceneManager::DefaultParentOf(const di::Container& container) const {
    for (const auto& [owner, parent] : _defaultParents) {
        // Compared through a lock, so an expired entry cannot match a new container that reuses
        // the old address.
        if (auto locked = owner.lock(); locked.get() == &container) return parent.Get();
    }
    return nullptr;
}

}  // namespace engine::scene
