/*
 * Aims an object in stages: the shortest turn that brings its aim axis onto the target, a roll
 * about that line towards world up, then the limit and the weight. Those last two act on the
 * combined turn, so roll counts against the allowed angle as well. Without a usable target
 * direction or aim axis the object is left alone.
 */
#include "engine/anim/rig/MultiAimConstraint.h"

#include <algorithm>

#include "engine/anim/rig/RigMath.h"

namespace engine::anim {

void MultiAimConstraint::DescribeFields(scene::FieldList<MultiAimConstraint>& fields) {
    DescribeWeight(fields);
    fields.Add("_constrainedObject", &MultiAimConstraint::_constrainedObject);
    DescribeSources(fields);
    fields.Add("_aimAxis", &MultiAimConstraint::_aimAxis)
        .Add("_upAxis", &MultiAimConstraint::_upAxis)
        .Add("_worldUp", &MultiAimConstraint::_worldUp)
        .Add("_maxAngle", &MultiAimConstraint::_maxAngle);
}

void MultiAimConstraint::Apply(float weight) {
    scene::Transform* object = _constrainedObject.Get();
    glm::vec3 target;
    if (!object || !SourcePosition(target)) return;
    glm::vec3 direction;
    glm::vec3 aimAxis;
    if (!detail::TryNormalize(target - object->Position(), direction) ||
        !detail::TryNormalize(_aimAxis, aimAxis))
        return;

    const glm::quat current = object->Rotation();
    const glm::vec3 currentUp = current * _upAxis;
    glm::quat aimed = detail::FromToRotation(current * aimAxis, direction, currentUp) * current;

    // Roll about the aim line: both ups taken at right angles to it.
    glm::vec3 up;
    glm::vec3 wantedUp;
    // Fails when either up lies along the aim line or world up is zero; the roll then stays as the
    // aiming turn left it.
    if (detail::TryNormalize(aimed * _upAxis - glm::dot(aimed * _upAxis, direction) * direction, up) &&
        detail::TryNormalize(_worldUp - glm::dot(_worldUp, direction) * direction, wantedUp)) {
        aimed = detail::FromToRotation(up, wantedUp, direction) * aimed;
    }

    glm::quat turn = glm::normalize(aimed * glm::inverse(current));
    if (turn.w < 0) turn = -turn;
    const float limit = glm::radians(std::clamp(_maxAngle, 0.0f, 180.0f));
    const float angle = detail::RotationAngle(turn);
    // A 90 degree turn under a limit of 60 keeps 2/3 of itself. The angle is above 0 here, so the
    // division holds.
    if (angle > limit) turn = detail::PartOf(turn, limit / angle);
    object->SetRotation(detail::PartOf(turn, weight) * current);
}

}  // namespace engine::anim
