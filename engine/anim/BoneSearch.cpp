/*
 * Finds a transform by its object's name with one recursive walk; the two public searches differ
 * only in the test they pass to it.
 */
#include "engine/anim/BoneSearch.h"

#include "engine/scene/GameObject.h"

namespace engine::anim {

namespace {

template <class Match>
scene::Transform* FindFirst(scene::Transform& at, const Match& match) {
    if (match(at.GetGameObject().Name())) return &at;
    for (std::size_t i = 0; i < at.ChildCount(); ++i) {
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child beats a shallow one under the second.
        if (scene::Transform* found = FindFirst(at.GetChild(i), match)) return found;
    }
    return nullptr;
}

}  // namespace

// An empty `text` is contained in every name, so it returns the root.
scene::Transform* FindTransformContaining(scene::Transform& root, std::string_view text) {
    return FindFirst(root,
                     [text](std::string_view name) { return name.find(text) != std::string_view::npos; });
}

scene::Transform* FindTransformNamed(scene::Transform& root, std::string_view name) {
    return FindFirst(root, [name](std::string_view candidate) { return candidate == name; });
}

}  // namespace engine::anim
