/*
 * Stores a box's local size and turns it into scaled half extents on request.
 */
#include "engine/physics/BoxCollider.h"

namespace engine::physics {

void BoxCollider::DescribeFields(scene::FieldList<BoxCollider>& fields) {
    DescribeColliderFields(fields);
    fields.Add("_size", &BoxCollider::_size);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (_size == size) return;
    _size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::ScaledShape(const glm::vec3& lossyScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    // The absolute value keeps a mirrored scale from giving negative extents: size 2 at scale -3
    // gives 3.
    shape.halfExtents = glm::abs(_size * lossyScale) * 0.5f;
    return shape;
}

}  // namespace engine::physics
