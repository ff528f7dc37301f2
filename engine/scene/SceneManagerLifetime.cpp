/*
 * Destroys objects and components in two stages: hooks run and handles go null first, the memory
 * is released later. Destroy only queues a handle with a due time, which DestroyDue passes to the
 * same DestroyObjectNow and DestroyComponentNow that DestroyImmediate calls directly. These park
 * what they removed in _deadObjects and _deadComponents, so pointers held further up the call
 * stack stay valid until FreeDestroyed runs. RunEndOfFrame sets the order of these steps around
 * the scene requests.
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

namespace {

// Slack for delays summed from float frame deltas.
constexpr double kDueTolerance = 1e-9;

}  // namespace

// --- destruction ---

void SceneManager::Destroy(GameObject& object, float delaySeconds) {
    if (object.IsTemplate()) throw std::invalid_argument("Templates cannot be destroyed");
    if (object.IsDestroyed()) return;
    const double now = _loop.TaskScheduler().Elapsed(time::TimeType::Scaled);
    // A negative delay counts as zero, and zero means the next DestroyDue, not this call. Holding
    // a handle lets the target die earlier by other means without leaving a dangling entry.
    _destroys.push_back({Handle<Object>(object), now + std::max(0.0f, delaySeconds)});
}

void SceneManager::Destroy(Component& component, float delaySeconds) {
    if (component.GetGameObject().IsTemplate()) throw std::invalid_argument("Templates cannot be destroyed");
    if (component.IsDestroyed()) return;
    const double now = _loop.TaskScheduler().Elapsed(time::TimeType::Scaled);
    _destroys.push_back({Handle<Object>(component), now + std::max(0.0f, delaySeconds)});
}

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
    detail::CollectTree(object, objects);
    // The whole tree is flagged before the first hook, so a hook that destroys any member of it
    // returns at once instead of starting a second teardown.
    for (GameObject* member : objects) member->_destroying = true;
    // Every OnDisable of the tree, then every OnDestroy, and only then do handles read as null.
    for (GameObject* member : objects) {
        // Indexed with a fresh size each turn because a hook may add components and reallocate the
        // vector.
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
            // A component that never awoke gets no OnDestroy, and one already inside
            // DestroyComponentNow must not get it twice.
            if (!component._awake || component._destroying) continue;
            component._destroying = true;
            Call(component, "OnDestroy", [&] { component.OnDestroy(); });
        }
    }
    for (GameObject* member : objects) {
        for (const auto& component : member->_components) KillComponent(*component);
        member->MarkDestroyed();
    }
    // Only the top object is detached; its descendants stay owned through its transform and are
    // freed with it.
    _deadObjects.push_back(Detach(object));
}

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
    // Looked up only now, since the hooks above may have added or removed neighbours and shifted
    // its position.
    auto at = std::find_if(components.begin(), components.end(),
                           [&](const auto& item) { return item.get() == &component; });
    if (at != components.end()) {
        _deadComponents.push_back(std::move(*at));
        components.erase(at);
    }
}

void SceneManager::KillComponent(Component& component) {
    RemoveFromStartQueue(component);
    // Also reached by components that already left before OnDisable, so Leave has to accept a
    // repeated call.
    Leave(component);
    component._running = false;
    component.MarkDestroyed();
}

void SceneManager::DestroyDue() {
    if (_destroys.empty()) return;
    const double now = _loop.TaskScheduler().Elapsed(time::TimeType::Scaled) + kDueTolerance;
    // OnDestroy hooks may destroy more; what is due by then goes in the same frame.
    for (;;) {
        std::vector<Handle<Object>> due;
        std::size_t kept = 0;
        // Compacts the queue in place: with due times 1, 5, 2 and now at 3, the entries 1 and 2
        // move to due and 5 slides to the front.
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
            // Null when the target is already gone, for example queued twice or destroyed along
            // with its parent.
            if (!object) continue;
            if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
                DestroyObjectNow(*gameObject);
            } else {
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
    // Picks up what came due while scenes were loaded or unloaded, before the memory is released.
    DestroyDue();
    FreeDestroyed();
}

}  // namespace engine::scene
