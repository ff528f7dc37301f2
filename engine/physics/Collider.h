#pragma once

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct Participant;
}

// A collider's shape in world units (the authored size times the object's lossy scale), centred
// on the collider's centre, in the object's rotation.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere and capsule
    float halfSegment = 0;        // capsule: half the length between the centres of its caps
    int axis = 1;                 // capsule: 0 x, 1 y, 2 z
};

// The base of every shape that takes part in physics. A collider takes part while it is enabled
// and its object active; disabling, deactivating or DestroyImmediate takes it out inside that
// call, a deferred Destroy when the object's OnDisable runs at the end of the frame.
// On an object with an enabled Rigidbody a solid collider becomes part of the body; otherwise it
// follows its transform (walls, floors, cover, trigger volumes). Triggers never become part of a
// body: they follow their transform and report overlaps.
class Collider : public scene::Component {
  public:
    ~Collider() override;

    bool IsTrigger() const noexcept { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    // In the object's local space, before scale.
    const glm::vec3& Center() const noexcept { return _center; }
    void SetCenter(const glm::vec3& center);

    // The body it is part of, else null.
    Rigidbody* AttachedRigidbody() const;
    // Taking part in a world right now.
    bool IsInWorld() const noexcept { return _participant != nullptr || _partOfBody; }
    // The world it takes part in, else null.
    PhysicsWorld* World() const noexcept { return _world; }

    ColliderShape WorldShape() const;
    glm::vec3 WorldCenter() const;
    Bounds WorldBounds() const;

    // The shape for an object of that lossy scale.
    virtual ColliderShape ScaledShape(const glm::vec3& lossyScale) const = 0;

  protected:
    Collider() = default;
    explicit Collider(const glm::vec3& center) : _center(center) {}

    template <class T>
    static void DescribeColliderFields(scene::FieldList<T>& fields) {
        fields.Add("_isTrigger", &Collider::_isTrigger);
        DescribeCenterField(fields);
    }
    template <class T>
    static void DescribeCenterField(scene::FieldList<T>& fields) {
        fields.Add("_center", &Collider::_center);
    }

    // Derived setters call it after a change of size.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};

    PhysicsWorld* _world = nullptr;
    // Own collision object; null while out of the world or while part of a body.
    detail::Participant* _participant = nullptr;
    bool _partOfBody = false;
};

}  // namespace engine::physics
