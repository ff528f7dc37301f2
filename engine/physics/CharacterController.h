#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::physics {

// An upright capsule moved by code, not by forces: Move sweeps it through the world at once and
// slides it along what it meets. Climbs steps up to the step offset and walks slopes up to the
// slope limit; keeps the skin width away from everything. Other bodies, casts and triggers see it
// as a solid kinematic collider that follows its transform. Disabled, it does not move and is no
// obstacle. It is never a trigger.
class CharacterController : public Collider {
  public:
    CharacterController() : Collider(glm::vec3(0, 1, 0)) {}

    static void DescribeFields(scene::FieldList<CharacterController>& fields);

    // Collide and slide by that displacement, in world space. Does nothing while disabled.
    CollisionFlags Move(const glm::vec3& motion);
    // Walks at that speed (units per second; y is ignored) for the current frame's delta, falling
    // with the world's gravity while airborne. Returns whether it ends grounded.
    bool SimpleMove(const glm::vec3& speed);

    // Displacement of the last move divided by the delta of that frame.
    glm::vec3 Velocity() const noexcept { return _velocity; }
    // The last move ended on walkable ground.
    bool IsGrounded() const noexcept { return HasFlag(_flags, CollisionFlags::Below); }
    CollisionFlags Flags() const noexcept { return _flags; }

    float Radius() const noexcept { return _radius; }
    void SetRadius(float radius);
    float Height() const noexcept { return _height; }
    void SetHeight(float height);
    float StepOffset() const noexcept { return _stepOffset; }
    void SetStepOffset(float stepOffset) noexcept { _stepOffset = stepOffset; }
    // Degrees from the horizontal.
    float SlopeLimit() const noexcept { return _slopeLimit; }
    void SetSlopeLimit(float degrees) noexcept { _slopeLimit = degrees; }
    float SkinWidth() const noexcept { return _skinWidth; }
    void SetSkinWidth(float skinWidth) noexcept { _skinWidth = skinWidth; }

    ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

  protected:
    void OnDisable() override;

  private:
    float _radius = 0.5f;
    float _height = 2;
    float _stepOffset = 0.3f;
    float _slopeLimit = 45;
    float _skinWidth = 0.02f;

    CollisionFlags _flags = CollisionFlags::None;
    glm::vec3 _velocity{0.0f};
    // Accumulated by SimpleMove while airborne.
    float _fallSpeed = 0;
};

}  // namespace engine::physics
