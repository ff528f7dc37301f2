/*
 * Poses a humanoid skeleton procedurally from a run phase, a breathing phase and a 0..1 blend
 * between the two. Each evaluation moves blend and phases on by the time step, turns them into
 * sine and cosine swings, and writes bones as their rest rotation times a small turn. Posed bones
 * are not read back, so turns do not add up from frame to frame. The first evaluation takes the
 * rest pose if it has not been taken yet.
 */
#include "engine/anim/HumanoidLocomotion.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/BoneSearch.h"
#include "engine/scene/GameObject.h"

namespace engine::anim {

namespace {

constexpr float kTau = 6.28318530718f;

// Negative phases wrap as well: -0.25 becomes 0.75, so backward playback runs the cycle in
// reverse.
float Wrap(float phase) { return phase - std::floor(phase); }

}  // namespace

void HumanoidLocomotion::DescribeFields(scene::FieldList<HumanoidLocomotion>& fields) {
    fields.Add("_speedParameter", &HumanoidLocomotion::_speedParameter)
        .Add("_runThreshold", &HumanoidLocomotion::_runThreshold)
        .Add("_cycleDuration", &HumanoidLocomotion::_cycleDuration)
        .Add("_blendTime", &HumanoidLocomotion::_blendTime)
        .Add("_strideAngle", &HumanoidLocomotion::_strideAngle)
        .Add("_kneeBend", &HumanoidLocomotion::_kneeBend)
        .Add("_armSwingAngle", &HumanoidLocomotion::_armSwingAngle)
        .Add("_elbowBend", &HumanoidLocomotion::_elbowBend)
        .Add("_bobHeight", &HumanoidLocomotion::_bobHeight)
        .Add("_breathDuration", &HumanoidLocomotion::_breathDuration);
}

// A bone that is not found gets an empty handle and is skipped when posing. Called after an
// evaluation, this makes the swung pose the new rest pose, and later swings add to it.
void HumanoidLocomotion::Rebind() {
    scene::Transform& root = GetTransform();
    for (std::size_t i = 0; i < kHumanoidBoneCount; ++i) {
        Bone& bone = _bones[i];
        scene::Transform* found = FindTransformNamed(root, kHumanoidBoneNames[i]);
        bone.transform = found;
        if (found) {
            bone.restPosition = found->LocalPosition();
            bone.restRotation = found->LocalRotation();
        }
    }
    _bound = true;
}

// The turn stands to the right of the rest rotation, so it acts about the bone's own axes.
void HumanoidLocomotion::Pose(HumanoidBone which, const glm::vec3& eulerDegrees) {
    const Bone& bone = _bones[static_cast<std::size_t>(which)];
    if (scene::Transform* transform = bone.transform.Get())
        transform->SetLocalRotation(bone.restRotation * scene::EulerDegrees(eulerDegrees));
}

void HumanoidLocomotion::Evaluate(Animator& animator, float deltaTime) {
    if (!_bound) Rebind();

    const bool running = animator.GetFloat(_speedParameter) > _runThreshold;
    // The blend uses the size of the time step, so it also settles when playback runs backwards,
    // while the phases keep the sign. With 0.2 s of blend time, a 0.05 s frame moves it by 0.25; a
    // blend time of 0 switches at once.
    const float blendStep = _blendTime > 0 ? std::abs(deltaTime) / _blendTime : 1.0f;
    _runBlend = std::clamp(_runBlend + (running ? blendStep : -blendStep), 0.0f, 1.0f);
    if (_cycleDuration > 0) _phase = Wrap(_phase + deltaTime / _cycleDuration);
    if (_breathDuration > 0) _breathPhase = Wrap(_breathPhase + deltaTime / _breathDuration);

    const float run = _runBlend;
    const float idle = 1 - run;
    const float swing = std::sin(kTau * _phase);
    const float swingRate = std::cos(kTau * _phase);
    const float breath = std::sin(kTau * _breathPhase) * idle;

    // Angles in degrees, about the bones' own axes; the skeleton stands in rest with +x right, so
    // +x turns swing a hanging limb backwards.
    const Bone& hips = _bones[static_cast<std::size_t>(HumanoidBone::Hips)];
    if (scene::Transform* transform = hips.transform.Get()) {
        // Lowest at phases 0 and 0.5, where the full bob height is taken off, and at rest height
        // at 0.25 and 0.75.
        const float bob = run * _bobHeight * (0.5f + 0.5f * std::cos(2 * kTau * _phase));
        transform->SetLocalPosition(hips.restPosition - glm::vec3(0, bob, 0));
    }
    Pose(HumanoidBone::Hips, {0, run * 6 * swing, 0});
    Pose(HumanoidBone::Spine, {run * 6 + breath * 1.5f, -run * 4 * swing, 0});
    Pose(HumanoidBone::Spine1, {run * 2 + breath * 1.5f, -run * 4 * swing, 0});
    Pose(HumanoidBone::Neck, {-breath, run * 3 * swing, 0});
    Pose(HumanoidBone::Head, {-run * 6 - breath, run * 1 * swing, 0});

    Pose(HumanoidBone::LeftShoulder, {0, 0, -breath});
    Pose(HumanoidBone::RightShoulder, {0, 0, breath});
    const float armOut = 4 + breath;
    Pose(HumanoidBone::LeftArm, {run * _armSwingAngle * swing, 0, -armOut});
    Pose(HumanoidBone::RightArm, {-run * _armSwingAngle * swing, 0, armOut});
    // Elbows bend further on the forward swing.
    Pose(HumanoidBone::LeftForeArm, {-(idle * 8 + run * (_elbowBend + 20 * std::max(0.0f, -swing))), 0, 0});
    Pose(HumanoidBone::RightForeArm, {-(idle * 8 + run * (_elbowBend + 20 * std::max(0.0f, swing))), 0, 0});
    Pose(HumanoidBone::LeftHand, {0, 0, 0});
    Pose(HumanoidBone::RightHand, {0, 0, 0});

    // Knees fold while their leg swings forward, and straighten under load.
    Pose(HumanoidBone::LeftUpLeg, {-run * _strideAngle * swing, 0, 0});
    Pose(HumanoidBone::RightUpLeg, {run * _strideAngle * swing, 0, 0});
    // At full run with the default bend, the left knee is at 8 + 50 = 58 degrees at phase 0 and at
    // 8 from 0.25 to 0.75; the right knee does the same half a cycle later.
    Pose(HumanoidBone::LeftLeg, {run * (8 + _kneeBend * std::max(0.0f, swingRate)), 0, 0});
    Pose(HumanoidBone::RightLeg, {run * (8 + _kneeBend * std::max(0.0f, -swingRate)), 0, 0});
    Pose(HumanoidBone::LeftFoot, {-run * 12 * swingRate, 0, 0});
    Pose(HumanoidBone::RightFoot, {run * 12 * swingRate, 0, 0});
}

}  // namespace engine::anim
