/*
 * Keeps a capsule's radius, height and direction, reports real changes to the collider base, and
 * computes the scaled capsule on request.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

void CapsuleCollider::DescribeFields(scene::FieldList<CapsuleCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Add("_radius", &CapsuleCollider::_radius)
        .Add("_height", &CapsuleCollider::_height)
        .Add("_direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (_direction == direction) return;
    _direction = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::ScaledShape(const glm::vec3& lossyScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    // The setter stores any integer, so the index is limited here before it picks a scale
    // component.
    shape.axis = std::clamp(_direction, 0, 2);
    const glm::vec3 scale = glm::abs(lossyScale);
    float across = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (axis != shape.axis) across = std::max(across, scale[axis]);
    }
    // The larger cross scale wins, which keeps the section round: radius 0.5 at scale (2, 1, 3)
    // along y gives 1.5.
    shape.radius = std::abs(_radius) * across;
    // In that example height 2 gives a half of 1, raised to 1.5; the segment is then 0, leaving a
    // sphere.
    const float half = std::max(std::abs(_height) * scale[shape.axis] * 0.5f, shape.radius);
    shape.halfSegment = half - shape.radius;
    return shape;
}

}  // namespace engine::physics
