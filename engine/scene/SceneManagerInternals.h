/*
 * Names components in log messages, flattens object trees into lists and runs component hooks so
 * that an exception ends up in the console instead of unwinding into the manager. The collected
 * lists are snapshots of raw pointers that own nothing, so a hook may change the tree while a
 * caller walks one.
 */
#pragma once

// The scene manager's helpers shared by its sources (construction, loading, objects, hooks,
// lifetime, search). Not for game code.

#include <exception>
#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine::scene {

namespace detail {

inline std::string Describe(const Component& component) {
    return component.Type().Name() + " on \"" + component.Name() + "\"";
}

// Parents come before their children: a root A with children B and C, where B holds D, gives A, B,
// D, C.
inline void CollectTree(GameObject& root, std::vector<GameObject*>& objects) {
    objects.push_back(&root);
    Transform& transform = root.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        CollectTree(transform.GetChild(i).GetGameObject(), objects);
}

inline void CollectComponents(GameObject& root, std::vector<Component*>& components) {
    for (std::size_t i = 0; i < root.ComponentCount(); ++i) components.push_back(&root.GetComponentAt(i));
    Transform& transform = root.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        CollectComponents(transform.GetChild(i).GetGameObject(), components);
}

}  // namespace detail

template <class F>
void SceneManager::Call(Component& component, const char* hook, F&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        // The caller carries on with its next step after a failed hook, which keeps a teardown of
        // several passes going.
        device::Console::Error(std::string(hook) + " of " + detail::Describe(component) +
                               " threw: " + error.what());
    } catch (...) {
        device::Console::Error(std::string(hook) + " of " + detail::Describe(component) +
                               " threw a non-standard exception");
    }
}

}  // namespace engine::scene
