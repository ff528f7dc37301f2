#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSequence.h"

namespace engine::anim {
class MultiAimConstraint;
class Rig;
class RigBuilder;
class TwoBoneIKConstraint;
}  // namespace engine::anim

namespace qf {

class CharacterWeaponView;
class WeaponRig;

// Blends a character's aim in and out: the body aim rig bends spine and head towards the target
// and the selected weapon's aiming layer takes over from its carrying pose, both over `_duration`.
// WeaponReady turns true only once a blend-in has finished, and the blend restarts only when the
// target changes, so a shot never leaves before the weapon points at its target.
//
// The rig builder's layers are the body aim at 0, the weapon's pose at 1 and its aiming at 2
// (hands after them); authored, as is the selected weapon.
//
// Authored fields: "_model", "_rigBuilder", "_bodyAimRig", "_handRig", "_leftHand", "_rightHand",
// "_aimConstraints" (spine, upper spine, head), "_duration", "_defaultBodyAimWeight", "Target",
// "CharacterWeaponView".
class CharacterRig : public engine::scene::Component {
  public:
    CharacterRig();
    ~CharacterRig() override;

    static void DescribeFields(engine::scene::FieldList<CharacterRig>& fields);

    void SetAimTarget(engine::scene::Handle<engine::scene::Transform> target);
    void ClearAiming();
    engine::rx::ReadOnlyReactiveProperty<bool> WeaponReady() const { return _weaponReady; }
    // The selected weapon's rig; null without a weapon.
    qf::WeaponRig* WeaponRig() const;

    // True (and nothing changes) when the target is already the one set; none counts.
    bool SetTarget(engine::scene::Handle<engine::scene::Transform> target);
    void AimingSequence(bool isAiming);
    void KillSequence();
    engine::scene::Transform* FindBone(std::string_view bone);
    void AssignHandIkTargets();
    void SetupRig();
    void SetWeaponRifle();
    void SetWeaponPistol();
    // Try-outs on a character template.
    void Aim();
    void ClearAim() {}

    engine::scene::Transform* CurrentAimTarget() const noexcept { return _currentAimTarget.Get(); }
    const engine::tween::SequencePtr& Sequence() const noexcept { return _seq; }
    engine::anim::Rig* BodyAimRig() const noexcept { return _bodyAimRig.Get(); }
    engine::anim::RigBuilder* RigBuilder() const noexcept { return _rigBuilder.Get(); }

  private:
    void OnDestroy() override;
    void InternalSetupRig();

    engine::scene::Handle<engine::scene::Transform> _model;
    engine::scene::Handle<engine::anim::RigBuilder> _rigBuilder;
    engine::scene::Handle<engine::anim::Rig> _bodyAimRig;
    engine::scene::Handle<engine::anim::Rig> _handRig;
    engine::scene::Handle<engine::anim::TwoBoneIKConstraint> _leftHand;
    engine::scene::Handle<engine::anim::TwoBoneIKConstraint> _rightHand;
    std::vector<engine::scene::Handle<engine::anim::MultiAimConstraint>> _aimConstraints;
    float _duration = 0.5f;
    float _defaultBodyAimWeight = 0.4f;
    engine::scene::Handle<engine::scene::Transform> _currentAimTarget;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _weaponReady;
    engine::tween::SequencePtr _seq;
    engine::scene::Handle<engine::scene::Transform> _target;
    engine::scene::Handle<qf::CharacterWeaponView> _characterWeaponView;
};

}  // namespace qf
