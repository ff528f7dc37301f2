#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

// Height is end to end, caps included; never less than the diameter.
class CapsuleCollider : public Collider {
  public:
    static void DescribeFields(scene::FieldList<CapsuleCollider>& fields);

    float Radius() const noexcept { return _radius; }
    void SetRadius(float radius);
    float Height() const noexcept { return _height; }
    void SetHeight(float height);
    // 0 x, 1 y, 2 z.
    int Direction() const noexcept { return _direction; }
    void SetDirection(int direction);

    ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

  private:
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

}  // namespace engine::physics
