/*
 * Works out which lifecycle hooks a component is due and calls them in order. Refresh walks a
 * subtree and lets RefreshComponent compare flags with the state of the tree, which leads to
 * Awake, OnEnable or OnDisable. A new component waits in the start queue until FlushStarts runs
 * its Start and Join enters it in the lists that RunHooks walks. Components store their own index
 * in these lists, so removal only blanks an entry and the gaps are closed later.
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

// --- hooks ---

void SceneManager::Refresh(GameObject& root) {
    if (_refreshDepth == _refreshLists.size()) _refreshLists.emplace_back();
    std::vector<Component*>& components = _refreshLists[_refreshDepth];
    components.clear();
    detail::CollectComponents(root, components);
    // Raised only after collecting, so a hook that calls Refresh again gets the next list: the
    // outer call walks list 0 while the nested one fills list 1.
    ++_refreshDepth;
    struct DepthGuard {
        std::size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{_refreshDepth};
    // Indexed: the list itself never changes while it is walked.
    for (std::size_t i = 0; i < components.size(); ++i) RefreshComponent(*components[i]);
}

// Flags are set before the matching hook is called, so a hook that leads back here finds the new
// state and does not fire the same hook twice.
void SceneManager::RefreshComponent(Component& component) {
    GameObject& object = *component._gameObject;
    // The _destroying flags matter because IsDestroyed() stays false while OnDisable and OnDestroy
    // run for a dying tree.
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
    // _enabled is not looked at yet: a disabled component on an active object still wakes up and
    // takes its place in the start queue.
    if (!component._awake) {
        component._awake = true;
        component._startFrame = _loop.FrameCount();
        component._startSlot = static_cast<std::int32_t>(_startQueue.size());
        _startQueue.push_back(&component);
        Call(component, "Awake", [&] { component.Awake(); });
        // Awake may have switched its own object off or destroyed it.
        if (gone() || !IsLive(object) || !object.ActiveInHierarchy()) return;
    }
    if (component._enabled && !component._running) {
        component._running = true;
        if (component._started) {
            Join(component);
        } else {
            // Start counts from the latest enabling. Woken while disabled in frame 10 and enabled
            // in frame 50, the component is passed over by any flush in frame 50 and starts at the
            // first one in frame 51.
            component._startFrame = _loop.FrameCount();
        }
        Call(component, "OnEnable", [&] { component.OnEnable(); });
    } else if (!component._enabled && component._running) {
        component._running = false;
        Leave(component);
        Call(component, "OnDisable", [&] { component.OnDisable(); });
    }
}

// A slot of 0 or more means already listed, so joining twice adds nothing. A component that left
// and joins again goes to the end.
void SceneManager::Join(Component& component) {
    for (int hook = 0; hook < kHookCount; ++hook) {
        if (!component._type->HasHook(static_cast<Hook>(hook)) || component._slots[hook] >= 0) continue;
        HookList& list = _hooks[static_cast<std::size_t>(hook)];
        component._slots[hook] = static_cast<std::int32_t>(list.items.size());
        list.items.push_back(&component);
    }
}

void SceneManager::Leave(Component& component) {
    for (int hook = 0; hook < kHookCount; ++hook) {
        std::int32_t& slot = component._slots[hook];
        if (slot < 0) continue;
        HookList& list = _hooks[static_cast<std::size_t>(hook)];
        // Blanked, not erased, since a pass may be walking the list and other components rely on
        // their slots. When B leaves [A, B, C], C stays at 2 until Compact moves it to 1.
        list.items[static_cast<std::size_t>(slot)] = nullptr;
        list.dirty = true;
        slot = -1;
    }
}

void SceneManager::DropHook(Component& component, Hook hook) {
    component._type->DropHook(hook);
    std::int32_t& slot = component._slots[static_cast<int>(hook)];
    if (slot < 0) return;
    HookList& list = _hooks[static_cast<std::size_t>(hook)];
    list.items[static_cast<std::size_t>(slot)] = nullptr;
    list.dirty = true;
    slot = -1;
}

void SceneManager::RemoveFromStartQueue(Component& component) {
    if (component._startSlot < 0) return;
    _startQueue[static_cast<std::size_t>(component._startSlot)] = nullptr;
    component._startSlot = -1;
    _startQueueDirty = true;
}

// Must not run during a pass over the same list: shifting entries left would make the walk skip
// some.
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
    ++list.running;
    // Components that join during the pass wait for the next one.
    const std::size_t count = list.items.size();
    for (std::size_t i = 0; i < count; ++i) {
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
    const std::size_t count = _startQueue.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = _startQueue[i];
        // A component that is switched off stays queued, so its Start is put off, not lost.
        if (!component || !component->_running || component->_startFrame >= frame) continue;
        _startQueue[i] = nullptr;
        component->_startSlot = -1;
        _startQueueDirty = true;
        // Set before Start runs, so if Start switches the component off and on, RefreshComponent
        // joins it at once and the Join below finds its slots taken.
        component->_started = true;
        Call(*component, "Start", [component] { component->Start(); });
        if (!component->IsDestroyed() && component->_running) Join(*component);
    }
    if (_startQueueDirty) CompactStartQueue();
}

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
    // Contacts queued by the hooks land in the other vector and wait for the next call, so the
    // vector walked here does not grow during the loop.
    std::swap(_contacts, _contactsRunning);
    for (Contact& contact : _contactsRunning) {
        GameObject* receiver = contact.receiver.Get();
        if (!receiver) continue;
        for (std::size_t i = 0; i < receiver->_components.size(); ++i) {
            Component* component = receiver->_components[i].get();
            if (!component->_running) continue;
            if (contact.trigger) {
                GameObject* other = contact.other.Get();
                // Looked up again for each component because an earlier hook may have destroyed
                // the other object; the rest of this contact is then dropped.
                if (!other) break;
                Call(*component, "OnTriggerEnter", [&] { component->OnTriggerEnter(*other); });
            } else {
                Call(*component, "OnCollisionEnter", [&] { component->OnCollisionEnter(contact.collision); });
            }
        }
    }
    _contactsRunning.clear();
}

void SceneManager::QueueTriggerEnter(GameObject& receiver, GameObject& other) {
    _contacts.push_back({Handle<GameObject>(receiver), Handle<GameObject>(other), {}, true});
}

void SceneManager::QueueCollisionEnter(GameObject& receiver, Collision collision) {
    // Read first, because the collision is moved from in the next statement.
    Handle<GameObject> other = collision.gameObject;
    _contacts.push_back({Handle<GameObject>(receiver), std::move(other), std::move(collision), false});
}

}  // namespace engine::scene
