/*
 * Keeps an object's place in the tree and computes its world pose from local position, rotation
 * and scale. The local values are the source of truth; the world matrix and rotation are caches
 * that MarkWorldDirty invalidates down the tree and LocalToWorldMatrix rebuilds on the next read.
 * World setters convert their argument into the parent's space and store it as a local value.
 * Changes of parent go through the manager's Reparent, which moves ownership, while the sibling
 * methods only reorder the list that already holds the object.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine::scene {

// The product turns about z first, then x, then y, each a fixed axis. Degrees (0, 90, 0) carry
// forward (0, 0, 1) to (1, 0, 0).
glm::quat EulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 radians = glm::radians(degrees);
    return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

Transform::~Transform() = default;

const std::shared_ptr<detail::Liveness>& Transform::Liveness() const noexcept {
    return _gameObject.Liveness();
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (_worldDirty) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) *
                                glm::mat4_cast(_localRotation) * glm::scale(glm::mat4(1.0f), _localScale);
        // Asking the parent first also cleans its stale ancestors, which keeps the rule
        // MarkWorldDirty relies on: no clean transform has a stale parent.
        _localToWorld = _parent ? _parent->LocalToWorldMatrix() * local : local;
        // The parent is clean now: its rotation is its cached one.
        _worldRotation = _parent ? _parent->_worldRotation * _localRotation : _localRotation;
        _worldDirty = false;
    }
    return _localToWorld;
}

void Transform::MarkWorldDirty() noexcept {
    // Below a stale transform everything is stale already, so repeated changes without a read in
    // between cost a single walk down the tree.
    if (_worldDirty) return;
    _worldDirty = true;
    for (const auto& child : _children) child->_transform.MarkWorldDirty();
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    // Needs only the parent's matrix, so reading the position after moving this transform does not
    // rebuild its own.
    return _parent ? glm::vec3(_parent->LocalToWorldMatrix() * glm::vec4(_localPosition, 1.0f))
                   : _localPosition;
}

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(_parent ? glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(position, 1.0f))
                             : position);
}

glm::quat Transform::Rotation() const {
    // Kept with the world matrix: animation and the physics sync read it many times a frame.
    if (_worldDirty) LocalToWorldMatrix();
    return _worldRotation;
}

void Transform::SetRotation(const glm::quat& rotation) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::LossyScale() const {
    // Multiplies per axis and ignores rotation, so a rotated child below an unevenly scaled parent
    // gets an approximation. A parent of (2, 1, 1) over a local (3, 1, 1) gives (6, 1, 1).
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& translation, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? Rotation() * translation : translation));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(_localRotation * EulerDegrees(eulerDegrees));
    } else {
        SetRotation(EulerDegrees(eulerDegrees) * Rotation());
    }
}

void Transform::LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPosition - Position();
    // Closer than about 1e-6 units there is no usable direction to normalize, and the rotation
    // stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

Transform& Transform::Root() noexcept {
    Transform* at = this;
    while (at->_parent) at = at->_parent;
    return *at;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    _gameObject.Manager().Reparent(*this, parent, worldPositionStays);
}

bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
    for (const Transform* at = this; at; at = at->_parent) {
        if (at == &ancestor) return true;
    }
    return false;
}

Transform& Transform::GetChild(std::size_t index) const { return _children.at(index)->_transform; }

// Follows names level by level and takes the first child that matches, without trying a namesake
// if the rest fails. An empty path gives null, and a trailing slash is ignored, so "arm/" finds
// "arm".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : at->_children) {
            if (child->Name() == name) {
                next = &child->_transform;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

std::vector<std::unique_ptr<GameObject>>* Transform::Siblings() const {
    if (_parent) return &_parent->_children;
    if (_gameObject._scene) return &_gameObject._scene->_roots;
    return nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
    if (const auto* siblings = Siblings()) {
        for (std::size_t i = 0; i < siblings->size(); ++i) {
            if ((*siblings)[i].get() == &_gameObject) return i;
        }
    }
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto* siblings = Siblings();
    if (!siblings || siblings->empty()) return;
    const std::size_t from = GetSiblingIndex();
    const std::size_t to = std::min(index, siblings->size() - 1);
    const auto at = [siblings](std::size_t i) { return siblings->begin() + static_cast<std::ptrdiff_t>(i); };
    if (from < to) {
        // Rotating shifts only the range between both places: A B C D with A moved to 2 becomes B
        // C A D.
        std::rotate(at(from), at(from + 1), at(to + 1));
    } else if (to < from) {
        // The other way round, D moved from 3 to 1 gives A D B C.
        std::rotate(at(to), at(from), at(from + 1));
    }
}

void Transform::SetAsLastSibling() {
    if (const auto* siblings = Siblings(); siblings && !siblings->empty())
        SetSiblingIndex(siblings->size() - 1);
}

}  // namespace engine::scene
