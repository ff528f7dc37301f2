// A running, aiming humanoid allocates nothing per frame. Counted through the sanitizer's allocation
// hook, which sees malloc and operator new alike, so the dev build checks it on every run.
#include <gtest/gtest.h>

#include "tests/support/AllocationHook.h"

#include <cstddef>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneSearch.h"
#include "engine/anim/HumanoidLocomotion.h"
#include "engine/anim/rig/MultiAimConstraint.h"
#include "engine/anim/rig/MultiPositionConstraint.h"
#include "engine/anim/rig/Rig.h"
#include "engine/anim/rig/RigBuilder.h"
#include "engine/anim/rig/TwoBoneIKConstraint.h"

namespace engine::anim {
namespace {

class SteadyFrameTest : public testing::AnimFixture {};

// Builds a full character with three rig layers, lets it run, then counts allocations over 60
// frames in which only a parameter changes.
TEST_F(SteadyFrameTest, ARunningAimingHumanoidAllocatesNothingPerFrame) {
    // Asked first, because without the hook a count of zero would prove nothing.
    if (!test_support::InstallAllocationHook())
        GTEST_SKIP() << "allocations are counted in the sanitizer build";
    auto& character = Create("Humanoid");
    // Must come before the constraints, which look their bones up by name.
    BuildSkeleton(character);
    auto& animator = character.AddComponent<Animator>();
    character.AddComponent<HumanoidLocomotion>();
    auto& builder = character.AddComponent<RigBuilder>();
    auto& target = Create("Target", nullptr, {3, 1.4f, 5});
    auto& grip = Create("Grip", &character, {0.2f, 1.1f, 0.35f});
    auto& weapon = Create("Weapon", &character);

    auto& aimRig = Create("BodyAimRig", &character).AddComponent<Rig>();
    for (const char* bone : {"Spine", "Spine1", "Head"}) {
        auto& aim = Create("Aim", &aimRig.GetGameObject()).AddComponent<MultiAimConstraint>();
        aim.SetConstrainedObject(FindTransformNamed(character.GetTransform(), bone));
        aim.SetSources({{target.GetTransform(), 1}});
    }
    auto& pose = Create("WeaponPose", &character).AddComponent<MultiPositionConstraint>();
    pose.SetConstrainedObject(weapon.GetTransform());
    pose.SetSources({{FindTransformNamed(character.GetTransform(), "RightShoulder"), 1}});
    auto& handRig = Create("HandRig", &character).AddComponent<Rig>();
    auto& ik = Create("RightGripIK", &handRig.GetGameObject()).AddComponent<TwoBoneIKConstraint>();
    ik.SetRoot(FindTransformNamed(character.GetTransform(), "RightArm"));
    ik.SetMid(FindTransformNamed(character.GetTransform(), "RightForeArm"));
    ik.SetTip(FindTransformNamed(character.GetTransform(), "RightHand"));
    ik.SetTarget(grip.GetTransform());
    aimRig.SetWeight(0.4f);
    builder.AddLayer({aimRig, true});
    // This Rig sits on the same object as its constraint, whereas the other two rigs have theirs
    // on child objects.
    builder.AddLayer({pose.GetGameObject().AddComponent<Rig>(), true});
    builder.AddLayer({handRig, true});

    animator.SetFloat("Speed", 4);
    // SetSpeed is separate from the float named "Speed" above; the counted loop changes only the
    // float.
    animator.SetSpeed(1.3f);
    // Warm-up: buffers that grow once and are then reused get their size here, outside the count.
    Frame(30);

    test_support::StartCountingAllocations();
    for (int i = 0; i < 60; ++i) {
        // Alternates between 3 and 4, so each counted frame sees a changed value and not a settled
        // state.
        animator.SetFloat("Speed", 3 + (i % 2));
        Frame();
    }
    // Only SetFloat and Frame run between start and stop. Anything added to the loop that
    // allocates, such as a stream or a string, would be counted as well.
    EXPECT_EQ(test_support::StopCountingAllocations(), 0);
    // It did run: the hand is on the grip.
    EXPECT_LT(glm::length(ik.Tip()->Position() - grip.GetTransform().Position()), 1e-3f);
}

}  // namespace
}  // namespace engine::anim
