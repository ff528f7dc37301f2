#pragma once

#include <glm/glm.hpp>

#include "engine/anim/rig/RigConstraint.h"

namespace engine::anim {

// Turns the constrained object so its aim axis points at the weighted mean of its sources, and,
// with a world up, rolls it about that line so its up axis leans towards world up (a zero world
// up keeps the roll the pose had). The turn can be limited to an angle; the result is blended with
// the effective weight.
class MultiAimConstraint : public SourcedConstraint {
  public:
    static void DescribeFields(scene::FieldList<MultiAimConstraint>& fields);

    scene::Transform* ConstrainedObject() const noexcept { return _constrainedObject.Get(); }
    void SetConstrainedObject(scene::Handle<scene::Transform> object) {
        _constrainedObject = std::move(object);
    }

    // In the constrained object's own space.
    const glm::vec3& AimAxis() const noexcept { return _aimAxis; }
    void SetAimAxis(const glm::vec3& axis) noexcept { _aimAxis = axis; }
    const glm::vec3& UpAxis() const noexcept { return _upAxis; }
    void SetUpAxis(const glm::vec3& axis) noexcept { _upAxis = axis; }
    const glm::vec3& WorldUp() const noexcept { return _worldUp; }
    void SetWorldUp(const glm::vec3& up) noexcept { _worldUp = up; }
    // Largest turn away from the pose, in degrees; 180 means unlimited.
    float MaxAngle() const noexcept { return _maxAngle; }
    void SetMaxAngle(float degrees) noexcept { _maxAngle = degrees; }

  protected:
    DrivenList Driven() const override { return {_constrainedObject.Get(), nullptr, nullptr}; }
    void Apply(float weight) override;

  private:
    scene::Handle<scene::Transform> _constrainedObject;
    glm::vec3 _aimAxis{0, 0, 1};
    glm::vec3 _upAxis{0, 1, 0};
    glm::vec3 _worldUp{0, 1, 0};
    float _maxAngle = 180;
};

}  // namespace engine::anim
