/*
 * Declares a collider whose box is scaled only when a shape is asked for.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

class BoxCollider : public Collider {
  public:
    static void DescribeFields(scene::FieldList<BoxCollider>& fields);

    const glm::vec3& Size() const noexcept { return _size; }
    void SetSize(const glm::vec3& size);

    ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

  private:
    // Full edge lengths in local space, before scale.
    glm::vec3 _size{1.0f};
};

}  // namespace engine::physics
