/*
 * Finds objects by walking the scene trees on every call. VisitObjects goes depth first through
 * the live scenes in the order of _scenes, takes the persistent scene last, and stops as soon as
 * the visitor returns false. The tag and name searches are visitors on top of it, so a search for
 * a single object returns the first match in that order, and inactive objects are passed over.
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

// --- search ---

void SceneManager::VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
    // Recursing through itself rather than a std::function, whose captures would not fit its
    // small buffer: a lookup made every frame must not allocate.
    const auto walk = [&visit, includeInactive](const auto& self, GameObject& object) -> bool {
        if (object.IsDestroyed()) return true;
        // Skips the whole subtree, so testing _activeSelf on each level amounts to being active in
        // the hierarchy.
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
    for (const auto& scene : _scenes) {
        if (scene->_live && !visitScene(*scene)) return;
    }
    visitScene(*_persistent);
}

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
        // The first part of the path must name a root; returning true moves on to the next object.
        if (object._transform._parent || object.Name() != rootName) return true;
        // Transform::Find ignores the active state, hence the extra check. With two roots named
        // "ui", a path "ui/menu" that fails in the first is tried in the second.
        if (Transform* below = object._transform.Find(rest);
            below && below->GetGameObject().ActiveInHierarchy())
            found = &below->GetGameObject();
        return found == nullptr;
    });
    return found;
}

}  // namespace engine::scene
