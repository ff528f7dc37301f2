/*
 * Drives the animation rig that points a character and its weapon at a target. SetupRig finds the
 * bones and hands them to the constraints, selecting a weapon puts its grips and layers into the
 * rig, and SetAimTarget feeds the target to the constraints, rebuilds the rig and starts the
 * blend. _currentAimTarget keeps repeated calls from restarting it, and _seq holds the latest
 * blend. The weapon is looked up at each call, so it should be selected before aiming starts.
 */
#include "game/gameplay/weapons/CharacterRig.h"

#include <cstddef>

#include "engine/anim/BoneSearch.h"
#include "engine/anim/rig/MultiAimConstraint.h"
#include "engine/anim/rig/MultiPositionConstraint.h"
#include "engine/anim/rig/Rig.h"
#include "engine/anim/rig/RigBuilder.h"
#include "engine/anim/rig/TwoBoneIKConstraint.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/weapons/CharacterWeaponView.h"
#include "game/gameplay/weapons/WeaponRig.h"
#include "game/gameplay/weapons/WeaponView.h"

namespace qf {

using engine::scene::Handle;
using engine::scene::Transform;

namespace {

// The first source becomes the target; the others keep their places.
void SetFirstSource(engine::anim::SourcedConstraint& constraint, const Handle<Transform>& source) {
    // Edits a copy and sets it back: {A, B} with source T becomes {T, B}, and T takes over A's
    // weight. An empty list gets T at weight 1.
    std::vector<engine::anim::WeightedTransform> sources = constraint.Sources();
    if (sources.empty()) {
        sources.push_back({source, 1});
    } else {
        sources.front().transform = source;
    }
    constraint.SetSources(sources);
}

// Both lambdas check the handle, so a rig that is missing or goes away mid-blend reads as 0 and is
// not written.
engine::tween::TweenPtr WeightTween(const Handle<engine::anim::Rig>& rig, float endValue, float duration) {
    return engine::tween::To<float>([rig] { return rig ? rig->Weight() : 0.0f; },
                                    [rig](const float& weight) {
                                        if (rig) rig->SetWeight(weight);
                                    },
                                    endValue, duration);
}

}  // namespace

CharacterRig::CharacterRig() : _weaponReady(std::make_shared<engine::rx::ReactiveProperty<bool>>(false)) {}

CharacterRig::~CharacterRig() = default;

void CharacterRig::DescribeFields(engine::scene::FieldList<CharacterRig>& fields) {
    fields.Add("_model", &CharacterRig::_model)
        .Add("_rigBuilder", &CharacterRig::_rigBuilder)
        .Add("_bodyAimRig", &CharacterRig::_bodyAimRig)
        .Add("_handRig", &CharacterRig::_handRig)
        .Add("_leftHand", &CharacterRig::_leftHand)
        .Add("_rightHand", &CharacterRig::_rightHand)
        .Add("_aimConstraints", &CharacterRig::_aimConstraints)
        .Add("_duration", &CharacterRig::_duration)
        .Add("_defaultBodyAimWeight", &CharacterRig::_defaultBodyAimWeight)
        .Add("Target", &CharacterRig::_target)
        .Add("CharacterWeaponView", &CharacterRig::_characterWeaponView);
}

qf::WeaponRig* CharacterRig::WeaponRig() const {
    const CharacterWeaponView* weapons = _characterWeaponView.Get();
    const WeaponView* weapon = weapons ? weapons->SelectedWeapon() : nullptr;
    return weapon ? weapon->WeaponRig() : nullptr;
}

bool CharacterRig::SetTarget(Handle<Transform> target) {
    if (_currentAimTarget == target) return true;
    _currentAimTarget = std::move(target);
    return false;
}

void CharacterRig::SetAimTarget(Handle<Transform> target) {
    // A copy is passed, so target is still valid below after SetTarget moves its own.
    if (SetTarget(target)) return;
    for (const auto& constraint : _aimConstraints) {
        if (auto* aim = constraint.Get()) SetFirstSource(*aim, target);
    }
    if (qf::WeaponRig* weaponRig = WeaponRig()) {
        if (auto* aim = weaponRig->AimConstraint()) SetFirstSource(*aim, target);
    }
    // Built after the sources are changed and before the blend starts, so the blend runs on a rig
    // that has the new target.
    if (auto* builder = _rigBuilder.Get()) builder->Build();
    AimingSequence(true);
}

// The constraints keep the old target while the weights fade, so the aim relaxes from where it
// pointed.
void CharacterRig::ClearAiming() {
    if (!SetTarget(nullptr)) AimingSequence(false);
}

void CharacterRig::AimingSequence(bool isAiming) {
    // The previous blend is stopped first, or two would write the same weights.
    KillSequence();
    _seq = engine::tween::Sequence();
    // Readiness is withdrawn as the blend-out starts, not when it ends.
    if (!isAiming) _weaponReady->Set(false);
    qf::WeaponRig* weaponRig = WeaponRig();
    const Handle<engine::anim::Rig> aimingLayer(weaponRig ? weaponRig->Aiming() : nullptr);
    _seq->Append(WeightTween(aimingLayer, isAiming ? 1.0f : 0.0f, _duration));
    // Body and weapon blend together: with the default values, the body reaches 0.4 and the weapon
    // layer 1 after 0.5.
    _seq->Join(WeightTween(_bodyAimRig, isAiming ? _defaultBodyAimWeight : 0.0f, _duration));
    if (isAiming) {
        // Capturing the shared property rather than this keeps the callback independent of the
        // component's lifetime.
        const auto ready = _weaponReady;
        _seq->OnComplete([ready] { ready->Set(true); });
    }
}

void CharacterRig::KillSequence() {
    if (_seq && _seq->IsActive()) _seq->Kill();
}

Transform* CharacterRig::FindBone(std::string_view bone) {
    return engine::anim::FindTransformContaining(GetTransform(), bone);
}

void CharacterRig::AssignHandIkTargets() {
    const CharacterWeaponView* weapons = _characterWeaponView.Get();
    const WeaponView* weapon = weapons ? weapons->SelectedWeapon() : nullptr;
    // Without a weapon the hands and layers keep what they had.
    if (!weapon) return;
    if (auto* left = _leftHand.Get()) left->SetTarget(Handle<Transform>(weapon->LeftHand()));
    if (auto* right = _rightHand.Get()) right->SetTarget(Handle<Transform>(weapon->RightHand()));
    const qf::WeaponRig* weaponRig = weapon->WeaponRig();
    engine::anim::RigBuilder* builder = _rigBuilder.Get();
    if (!weaponRig || !builder) return;
    builder->SetLayer(1, {Handle<engine::anim::Rig>(weaponRig->Posing()), true});
    builder->SetLayer(2, {Handle<engine::anim::Rig>(weaponRig->Aiming()), true});
}

void CharacterRig::SetupRig() { InternalSetupRig(); }

void CharacterRig::InternalSetupRig() {
    static constexpr const char* kAimBones[] = {"Spine", "Spine1", "Head"};
    // Pairs constraints with bones by index, so the authored order counts; two constraints get
    // Spine and Spine1, a fourth is left alone.
    for (std::size_t i = 0; i < _aimConstraints.size() && i < std::size(kAimBones); ++i) {
        if (auto* aim = _aimConstraints[i].Get())
            aim->SetConstrainedObject(Handle<Transform>(FindBone(kAimBones[i])));
    }
    if (auto* right = _rightHand.Get()) {
        right->SetRoot(Handle<Transform>(FindBone("RightArm")));
        right->SetMid(Handle<Transform>(FindBone("RightForeArm")));
        right->SetTip(Handle<Transform>(FindBone("RightHand")));
    }
    if (auto* left = _leftHand.Get()) {
        left->SetRoot(Handle<Transform>(FindBone("LeftArm")));
        left->SetMid(Handle<Transform>(FindBone("LeftForeArm")));
        left->SetTip(Handle<Transform>(FindBone("LeftHand")));
    }
    const CharacterWeaponView* weapons = _characterWeaponView.Get();
    if (!weapons) return;
    const Handle<Transform> shoulder(FindBone("RightShoulder"));
    // Each available weapon with a rig is prepared, not just the selected one, so a later switch
    // needs no new bone search.
    for (const auto& weapon : weapons->AvailableWeapons()) {
        const qf::WeaponRig* weaponRig = weapon ? weapon->WeaponRig() : nullptr;
        if (!weaponRig) continue;
        if (auto* aiming = weaponRig->MultiPositionConstraintAiming()) SetFirstSource(*aiming, shoulder);
        if (auto* pose = weaponRig->MultiPositionConstraintPose()) SetFirstSource(*pose, shoulder);
    }
}

void CharacterRig::SetWeaponRifle() {
    if (auto* weapons = _characterWeaponView.Get()) weapons->SelectWeapon(1);
    // Selection comes first because the grips are read from the selected weapon.
    AssignHandIkTargets();
}

void CharacterRig::SetWeaponPistol() {
    if (auto* weapons = _characterWeaponView.Get()) weapons->SelectWeapon(0);
    AssignHandIkTargets();
}

void CharacterRig::Aim() { SetAimTarget(_target); }

void CharacterRig::OnDestroy() {
    // Stops the blend from writing weights after the component is gone.
    KillSequence();
    _seq.reset();
}

}  // namespace qf
