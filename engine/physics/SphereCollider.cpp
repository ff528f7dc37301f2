/*
 * Stores a sphere's radius and turns it into a world-scaled collision shape, calling ShapeChanged
 * when the radius really changes.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

void SphereCollider::DescribeFields(scene::FieldList<SphereCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Add("_radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::ScaledShape(const glm::vec3& lossyScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // The absolute value keeps mirrored axes usable: radius 0.5 under scale (1, -3, 2) gives 1.5.
    const glm::vec3 scale = glm::abs(lossyScale);
    shape.radius = std::abs(_radius) * std::max({scale.x, scale.y, scale.z});
    return shape;
}

}  // namespace engine::physics
