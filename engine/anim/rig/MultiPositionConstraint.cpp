/*
 * Pulls one object towards the mean of its sources, shifted by an offset, and leaves it in place
 * when no source counts.
 */
#include "engine/anim/rig/MultiPositionConstraint.h"

namespace engine::anim {

void MultiPositionConstraint::DescribeFields(scene::FieldList<MultiPositionConstraint>& fields) {
    DescribeWeight(fields);
    fields.Add("_constrainedObject", &MultiPositionConstraint::_constrainedObject);
    DescribeSources(fields);
    fields.Add("_offset", &MultiPositionConstraint::_offset);
}

void MultiPositionConstraint::Apply(float weight) {
    scene::Transform* object = _constrainedObject.Get();
    glm::vec3 source;
    if (!object || !SourcePosition(source)) return;
    const scene::Transform* parent = object->Parent();
    // The goal is a world position, so an object without a parent uses the offset as it is.
    const glm::vec3 goal = source + (parent ? parent->TransformDirection(_offset) : _offset);
    object->SetPosition(glm::mix(object->Position(), goal, weight));
}

}  // namespace engine::anim
