/*
 * Ties a collider to the physics world and derives its shape, centre and bounds in world space.
 * OnEnable joins the world; OnDisable, OnDestroy and the destructor leave it. In between, changed
 * settings ask the world to reshape, while outside a world they are just stored. The derived
 * values are computed from the transform on each call.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::physics {

Collider::~Collider() {
    // The derived part is already gone here, so Leave must not call ScaledShape on this collider.
    if (_world) _world->Leave(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    if (_world) _world->Reshape(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    if (_center == center) return;
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_world) _world->Reshape(*this);
}

// Gives null for a collider that is not part of the body, even when its object has a Rigidbody.
Rigidbody* Collider::AttachedRigidbody() const { return _partOfBody ? GetComponent<Rigidbody>() : nullptr; }

ColliderShape Collider::WorldShape() const { return ScaledShape(GetTransform().LossyScale()); }

glm::vec3 Collider::WorldCenter() const {
    const scene::Transform& transform = GetTransform();
    // Scale, then rotation, then position: centre (1, 0, 0) at scale 2, turned 90 degrees about z,
    // lands 2 above the position.
    return transform.Position() + transform.Rotation() * (_center * transform.LossyScale());
}

Bounds Collider::WorldBounds() const {
    const ColliderShape shape = WorldShape();
    const glm::vec3 center = WorldCenter();
    // A controller's capsule stays upright.
    const glm::quat rotation =
        dynamic_cast<const CharacterController*>(this) ? glm::quat(1, 0, 0, 0) : GetTransform().Rotation();
    glm::vec3 extent(0.0f);
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const glm::mat3 basis = glm::mat3_cast(rotation);
            // Adds up each box axis's reach: half extents of 1 turned 45 degrees about y give
            // about 1.414 in x and z.
            for (int axis = 0; axis < 3; ++axis) extent += glm::abs(basis[axis]) * shape.halfExtents[axis];
            break;
        }
        case ColliderShape::Kind::Sphere:
            extent = glm::vec3(shape.radius);
            break;
        case ColliderShape::Kind::Capsule: {
            glm::vec3 along(0.0f);
            along[shape.axis] = shape.halfSegment;
            // Half segment 1 along y with radius 0.5, laid along x, gives (1.5, 0.5, 0.5).
            extent = glm::abs(rotation * along) + glm::vec3(shape.radius);
            break;
        }
    }
    return {center - extent, center + extent};
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Find(Manager())) world->Join(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Leave(*this);
}

void Collider::OnDestroy() {
    if (_world) _world->Leave(*this);
}

}  // namespace engine::physics
