#pragma once

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace engine::physics {

class PhysicsWorld;

namespace detail {
struct BodyState;
}

// A body moved by the fixed step. Its shape is made of the solid colliders on its own object;
// without any it is a point mass that collides with nothing (bullets). Dynamic bodies write their
// world pose into their transform after each step, also on child objects (ragdoll bones);
// kinematic ones follow their transform and push dynamic ones. Values set while it is out of the
// world (disabled, inactive) are kept for when it joins.
class Rigidbody : public scene::Component {
  public:
    ~Rigidbody() override;

    static void DescribeFields(scene::FieldList<Rigidbody>& fields);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second, world space.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);

    // Ignored by kinematic bodies.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsKinematic() const noexcept { return _isKinematic; }
    // Turning dynamic starts from the current transform pose at rest.
    void SetKinematic(bool isKinematic);
    bool UseGravity() const noexcept { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Mass() const noexcept { return _mass; }
    // Throws std::invalid_argument unless positive.
    void SetMass(float mass);
    float Drag() const noexcept { return _drag; }
    void SetDrag(float drag) noexcept { _drag = drag; }
    float AngularDrag() const noexcept { return _angularDrag; }
    void SetAngularDrag(float drag) noexcept { _angularDrag = drag; }

    // The body's world pose as of the last step (or its transform while out of the world).
    glm::vec3 Position() const;
    bool IsSleeping() const;
    void WakeUp();
    bool IsInWorld() const noexcept { return _state != nullptr; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;

    float _mass = 1;
    bool _useGravity = true;
    bool _isKinematic = false;
    float _drag = 0;
    float _angularDrag = 0.05f;

    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};

    PhysicsWorld* _world = nullptr;
    detail::BodyState* _state = nullptr;
};

}  // namespace engine::physics
