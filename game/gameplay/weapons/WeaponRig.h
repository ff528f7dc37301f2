#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace engine::anim {
class MultiAimConstraint;
class MultiPositionConstraint;
class Rig;
}  // namespace engine::anim

namespace qf {

// One weapon's rig pieces: the layer of its carrying pose, the layer of its aiming pose, the aim
// constraint that points it and the position constraints of both poses.
//
// Authored fields: "_posing", "_aiming", "_aimConstraint", "_multiPositionConstraintPose",
// "_multiPositionConstraintAiming".
class WeaponRig : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<WeaponRig>& fields);

    engine::anim::Rig* Posing() const noexcept { return _posing.Get(); }
    engine::anim::Rig* Aiming() const noexcept { return _aiming.Get(); }
    engine::anim::MultiAimConstraint* AimConstraint() const noexcept { return _aimConstraint.Get(); }
    engine::anim::MultiPositionConstraint* MultiPositionConstraintAiming() const noexcept {
        return _multiPositionConstraintAiming.Get();
    }
    engine::anim::MultiPositionConstraint* MultiPositionConstraintPose() const noexcept {
        return _multiPositionConstraintPose.Get();
    }

  private:
    engine::scene::Handle<engine::anim::Rig> _posing;
    engine::scene::Handle<engine::anim::Rig> _aiming;
    engine::scene::Handle<engine::anim::MultiAimConstraint> _aimConstraint;
    engine::scene::Handle<engine::anim::MultiPositionConstraint> _multiPositionConstraintPose;
    engine::scene::Handle<engine::anim::MultiPositionConstraint> _multiPositionConstraintAiming;
};

}  // namespace qf
