/*
 * Bends a three-joint chain towards a target by solving the triangle of the two bone lengths and
 * the target distance. It finds world positions for the mid joint and tip, derives a root turn and
 * then a mid turn on top of it, and blends them in by the weight. A missing joint or target, a
 * bone of almost no length or a target on the root leaves the chain as it is.
 */
#include "engine/anim/rig/TwoBoneIKConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/rig/RigMath.h"

namespace engine::anim {

void TwoBoneIKConstraint::DescribeFields(scene::FieldList<TwoBoneIKConstraint>& fields) {
    DescribeWeight(fields);
    fields.Add("_root", &TwoBoneIKConstraint::_root)
        .Add("_mid", &TwoBoneIKConstraint::_mid)
        .Add("_tip", &TwoBoneIKConstraint::_tip)
        .Add("_target", &TwoBoneIKConstraint::_target)
        .Add("_hint", &TwoBoneIKConstraint::_hint)
        .Add("_targetRotationWeight", &TwoBoneIKConstraint::_targetRotationWeight);
}

void TwoBoneIKConstraint::SetTargetRotationWeight(float weight) noexcept {
    _targetRotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void TwoBoneIKConstraint::Apply(float weight) {
    scene::Transform* root = _root.Get();
    scene::Transform* mid = _mid.Get();
    scene::Transform* tip = _tip.Get();
    const scene::Transform* target = _target.Get();
    if (!root || !mid || !tip || !target) return;

    const glm::vec3 a = root->Position();
    const glm::vec3 b = mid->Position();
    const glm::vec3 c = tip->Position();
    const float upper = glm::length(b - a);
    const float lower = glm::length(c - b);
    glm::vec3 toTarget;
    if (upper < detail::kRigEpsilon || lower < detail::kRigEpsilon ||
        !detail::TryNormalize(target->Position() - a, toTarget))
        return;
    // For a target out of reach this becomes upper + lower, which makes the angle at the root 0
    // and the chain straight.
    const float reach = std::min(glm::length(target->Position() - a), upper + lower);

    // The side the mid joint goes to, at right angles to the line towards the target.
    const auto across = [&toTarget](const glm::vec3& v, glm::vec3& out) {
        return detail::TryNormalize(v - glm::dot(v, toTarget) * toTarget, out);
    };
    glm::vec3 bend;
    const scene::Transform* hint = _hint.Get();
    // The hint picks the side; if it is absent or on the target line, the present bend does, then
    // a direction built from the mid joint's right axis, so bend ends up a unit vector.
    if (!(hint && across(hint->Position() - a, bend)) && !across(b - a, bend)) {
        if (!detail::TryNormalize(glm::cross(mid->Right(), toTarget), bend))
            bend = detail::AnyPerpendicular(toTarget);
    }

    // Law of cosines: bones of 1 and 1 with a reach of 1 give 0.5, so the mid joint goes 0.5 along
    // the line and 0.866 to the side.
    const float cosRoot =
        std::clamp((upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.0f, 1.0f);
    const float sinRoot = std::sqrt(std::max(0.0f, 1 - cosRoot * cosRoot));
    const glm::vec3 midGoal = a + upper * (cosRoot * toTarget + sinRoot * bend);
    const glm::vec3 tipGoal = a + reach * toTarget;

    const glm::quat rootTurn = detail::FromToRotation(glm::normalize(b - a), glm::normalize(midGoal - a));
    const glm::vec3 tipAfterRoot = a + rootTurn * (c - a);
    glm::vec3 tipDirection;
    glm::vec3 goalDirection;
    glm::quat midTurn(1, 0, 0, 0);
    if (detail::TryNormalize(tipAfterRoot - midGoal, tipDirection) &&
        detail::TryNormalize(tipGoal - midGoal, goalDirection))
        midTurn = detail::FromToRotation(tipDirection, goalDirection);

    // These are read before anything is written, since turning a parent also changes its child's
    // world rotation. The tip's own rotation is read last, so its blend starts from what the
    // joints above it gave it.
    const glm::quat rootRotation = root->Rotation();
    const glm::quat midRotation = mid->Rotation();
    const glm::quat targetRotation = target->Rotation();
    root->SetRotation(glm::slerp(rootRotation, rootTurn * rootRotation, weight));
    mid->SetRotation(glm::slerp(midRotation, midTurn * rootTurn * midRotation, weight));
    tip->SetRotation(glm::slerp(tip->Rotation(), targetRotation, weight * _targetRotationWeight));
}

}  // namespace engine::anim
