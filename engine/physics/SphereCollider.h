#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

// Scaled by the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
  public:
    static void DescribeFields(scene::FieldList<SphereCollider>& fields);

    float Radius() const noexcept { return _radius; }
    void SetRadius(float radius);

    ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

  private:
    float _radius = 0.5f;
};

}  // namespace engine::physics
