/*
 * Pairs the authored field names of a weapon's rig with the handle members that the getters read.
 * Authored data refers to these strings, so the two must keep matching.
 */
#include "game/gameplay/weapons/WeaponRig.h"

#include "engine/anim/rig/MultiAimConstraint.h"
#include "engine/anim/rig/MultiPositionConstraint.h"
#include "engine/anim/rig/Rig.h"

namespace qf {

void WeaponRig::DescribeFields(engine::scene::FieldList<WeaponRig>& fields) {
    fields.Add("_posing", &WeaponRig::_posing)
        .Add("_aiming", &WeaponRig::_aiming)
        .Add("_aimConstraint", &WeaponRig::_aimConstraint)
        .Add("_multiPositionConstraintPose", &WeaponRig::_multiPositionConstraintPose)
        .Add("_multiPositionConstraintAiming", &WeaponRig::_multiPositionConstraintAiming);
}

}  // namespace qf
