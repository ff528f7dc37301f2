/*
 * Drives animation components through the parameters of an Animator and checks the transforms they
 * move. The usual path is to set a parameter such as "Speed" or "Open", step the fixture's loop,
 * and read the pose of the bones or the door leaf. Expected values follow from the 1/60 s frame
 * and the length of the motion, so a change to either changes the numbers here. The last test pins
 * down where in a frame the evaluation happens relative to other loop handlers.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/AnimOrder.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneSearch.h"
#include "engine/anim/HumanoidLocomotion.h"
#include "engine/anim/SlidingDoor.h"

namespace engine::anim {
namespace {

using testing::AnimFixture;
using testing::DegreesBetween;

class AnimatorTest : public AnimFixture {};

TEST_F(AnimatorTest, ParametersReadWhatWasSetAndUnknownNamesReadZero) {
    auto& animator = Create("Character").AddComponent<Animator>();
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(animator.GetBool("Open"));

    animator.SetFloat("Speed", 2.5f);
    animator.SetBool("Open", true);
    animator.SetFloat("Speed", 3.0f);
    EXPECT_EQ(animator.GetFloat("Speed"), 3.0f);
    EXPECT_TRUE(animator.GetBool("Open"));
    // Floats and bools are separate tables.
    EXPECT_FALSE(animator.GetBool("Speed"));
    EXPECT_EQ(animator.GetFloat("Open"), 0.0f);
    animator.SetBool("Open", false);
    EXPECT_FALSE(animator.GetBool("Open"));
    // The playback speed is separate from the parameter named "Speed": it is still 1 although that
    // parameter was set to 3.
    EXPECT_EQ(animator.Speed(), 1.0f);
}

TEST_F(AnimatorTest, FindTransformContainingSearchesItselfThenChildrenDepthFirst) {
    auto& root = Create("Armature");
    auto& hips = Create("Hips", &root);
    // Created before "Spine" so that its branch comes first among the children of the hips; the
    // depth-first case below depends on this order.
    auto& upper = Create("UpperBody", &hips);
    auto& spine1 = Create("Spine1", &upper);
    auto& spine = Create("Spine", &hips);
    auto& leftHand = Create("mixamorig:LeftHand", &spine1);

    struct Case {
        const char* text;
        scene::GameObject* expected;
    };
    const std::vector<Case> cases = {
        {"Spine", &spine1},                                        // listed first, deeper in the first branch
        {"Spine1", &spine1}, {"Hand", &leftHand}, {"Arm", &root},  // the transform itself comes first
        {"Hips", &hips},     {"Tail", nullptr},
    };
    for (const Case& c : cases) {
        scene::Transform* found = FindTransformContaining(root.GetTransform(), c.text);
        EXPECT_EQ(found, c.expected ? &c.expected->GetTransform() : nullptr) << c.text;
    }
    // The search by exact name passes over "Spine1", which the substring search returned for the
    // same text.
    EXPECT_EQ(FindTransformNamed(root.GetTransform(), "Spine"), &spine.GetTransform());
    // A search stays inside the subtree it starts from; "Spine1" hangs on a neighbouring branch.
    EXPECT_EQ(FindTransformContaining(spine.GetTransform(), "Spine1"), nullptr);
}

class LocomotionTest : public AnimFixture {
  protected:
    LocomotionTest() {
        BuildSkeleton(character);
        animator = &character.AddComponent<Animator>();
        locomotion = &character.AddComponent<HumanoidLocomotion>();
    }

    // Dereferences the search result directly, so it may be asked only for bones that
    // BuildSkeleton() creates.
    scene::Transform& Bone(HumanoidBone bone) {
        return *FindTransformNamed(character.GetTransform(), ToString(bone));
    }

    // Initialised after the AnimFixture base, whose manager Create() needs, and before the
    // constructor body that builds the skeleton under it.
    scene::GameObject& character = Create("Humanoid");
    Animator* animator = nullptr;
    HumanoidLocomotion* locomotion = nullptr;
};

TEST_F(LocomotionTest, RunningSwingsTheLimbsThatIdleKeepsNearRest) {
    // The rest pose has to be read before the first frame, when nothing has moved the bones yet.
    const glm::quat legRest = Bone(HumanoidBone::LeftUpLeg).LocalRotation();
    const glm::vec3 hipsRest = Bone(HumanoidBone::Hips).LocalPosition();

    float idleLegSwing = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        idleLegSwing =
            std::max(idleLegSwing, DegreesBetween(Bone(HumanoidBone::LeftUpLeg).LocalRotation(), legRest));
    }
    EXPECT_LT(idleLegSwing, 1.0f);
    EXPECT_EQ(locomotion->RunBlend(), 0.0f);

    animator->SetFloat("Speed", 4);
    float runLegSwing = 0;
    float armSwing = 0;
    float lowestHips = hipsRest.y;
    // One second is longer than the default 0.7 s cycle. Keeping the largest swing over all frames
    // matters because a single sample could catch the leg as it passes through its rest angle.
    for (int i = 0; i < 60; ++i) {
        Frame();
        runLegSwing =
            std::max(runLegSwing, DegreesBetween(Bone(HumanoidBone::LeftUpLeg).LocalRotation(), legRest));
        // Create() sets positions only, so the arm's rest rotation is the identity.
        armSwing = std::max(
            armSwing, DegreesBetween(Bone(HumanoidBone::RightArm).LocalRotation(), glm::quat(1, 0, 0, 0)));
        lowestHips = std::min(lowestHips, Bone(HumanoidBone::Hips).LocalPosition().y);
    }
    EXPECT_EQ(locomotion->RunBlend(), 1.0f);
    EXPECT_GT(runLegSwing, 20.0f);
    EXPECT_GT(armSwing, 20.0f);
    // The hips must dip while running, by more than 1 cm but less than 20 cm.
    EXPECT_LT(lowestHips, hipsRest.y - 0.01f);
    EXPECT_GT(lowestHips, hipsRest.y - 0.2f);

    // Legs and arms swing against each other: left thigh forward (tip towards +z) with left arm back.
    const glm::vec3 leftKnee =
        Bone(HumanoidBone::LeftLeg).Position() - Bone(HumanoidBone::LeftUpLeg).Position();
    const glm::vec3 leftElbow =
        Bone(HumanoidBone::LeftForeArm).Position() - Bone(HumanoidBone::LeftArm).Position();
    // Both offsets run from the upper joint to the lower one, so their z tells which way the limb
    // swings; a negative product means opposite directions.
    EXPECT_LT(leftKnee.z * leftElbow.z, 0.0f);

    animator->SetFloat("Speed", 0);
    Frame(60);
    EXPECT_EQ(locomotion->RunBlend(), 0.0f);
    EXPECT_LT(DegreesBetween(Bone(HumanoidBone::LeftUpLeg).LocalRotation(), legRest), 1.0f);
}

TEST_F(LocomotionTest, RunPhaseAdvancesWithPlaybackSpeed) {
    animator->SetFloat("Speed", 4);
    Frame();  // binds and starts
    struct Case {
        float playback;
    };
    for (const Case c : {Case{1.0f}, Case{2.0f}, Case{0.5f}, Case{0.0f}}) {
        animator->SetSpeed(c.playback);
        const float before = locomotion->Phase();
        Frame(6);
        float advanced = locomotion->Phase() - before;
        // The phase wraps from 1 to 0. Going from 0.95 to 0.09 gives -0.86, corrected to 0.14. One
        // correction is enough, as even at double speed the 6 frames cover only 2/7 of a cycle.
        if (advanced < 0) advanced += 1;
        // Default cycle of 0.7 s: 6 frames of 1/60 s at rate 1 are 1/7 of it.
        EXPECT_NEAR(advanced, c.playback * 0.1f / 0.7f, 1e-4f) << c.playback;
    }
}

TEST_F(LocomotionTest, ADisabledAnimatorLeavesTheBonesAlone) {
    animator->SetFloat("Speed", 4);
    Frame(10);
    animator->SetEnabled(false);
    scene::Transform& leg = Bone(HumanoidBone::LeftUpLeg);
    // A pose set by hand, about 57 degrees around z; if it is still exactly equal after ten
    // frames, nothing has written to the bone.
    leg.SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    const float phase = locomotion->Phase();
    Frame(10);
    EXPECT_EQ(leg.LocalRotation(), glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    EXPECT_EQ(locomotion->Phase(), phase);

    animator->SetEnabled(true);
    Frame();
    EXPECT_NE(locomotion->Phase(), phase);
    // Once enabled again, the run cycle overwrites the pose set by hand.
    EXPECT_GT(DegreesBetween(leg.LocalRotation(), glm::angleAxis(1.0f, glm::vec3(0, 0, 1))), 10.0f);
}

class SlidingDoorTest : public AnimFixture {
  protected:
    // The animator and the door share the frame object, while the leaf that moves is a child of
    // it.
    SlidingDoorTest() {
        auto& frame = Create("DoorFrame");
        leaf = &Create("Leaf", &frame, {0, 0, 0});
        animator = &frame.AddComponent<Animator>();
        door = &frame.AddComponent<SlidingDoor>();
        door->SetDoor(leaf->GetTransform());
        door->SetPositions(kClosed, kOpen);
    }

    static constexpr glm::vec3 kClosed{0, 1, 0};
    static constexpr glm::vec3 kOpen{1.2f, 1, 0};

    glm::vec3 LeafPosition() const { return leaf->GetTransform().LocalPosition(); }

    scene::GameObject* leaf = nullptr;
    Animator* animator = nullptr;
    SlidingDoor* door = nullptr;
};

TEST_F(SlidingDoorTest, SlidesOpenAndClosedFollowingTheOpenParameter) {
    // The leaf was created at the origin, so finding it at kClosed shows that the door places it
    // even before "Open" is ever set.
    Frame(3);
    EXPECT_EQ(LeafPosition(), kClosed);

    animator->SetBool("Open", true);
    Frame(18);  // half of the 0.6 s slide
    EXPECT_NEAR(door->Openness(), 0.5f, 1e-3f);
    EXPECT_NEAR(LeafPosition().x, 0.6f, 1e-3f);
    // Only 0.3 s of the slide is left but 0.5 s pass, so this also checks that the openness stops
    // at exactly 1.
    Frame(30);
    EXPECT_EQ(door->Openness(), 1.0f);
    EXPECT_EQ(LeafPosition(), kOpen);

    animator->SetBool("Open", false);
    // 9 frames are 0.15 s, a quarter of the 0.6 s slide, so the openness falls from 1 to 0.75.
    Frame(9);
    EXPECT_NEAR(door->Openness(), 0.75f, 1e-3f);
    // A change of mind turns back from where the leaf is.
    animator->SetBool("Open", true);
    // 3 frames add 0.05 / 0.6 = 0.0833 to the 0.75 reached so far.
    Frame(3);
    EXPECT_NEAR(door->Openness(), 0.8333f, 1e-3f);
    animator->SetBool("Open", false);
    Frame(60);
    EXPECT_EQ(LeafPosition(), kClosed);
}

TEST_F(SlidingDoorTest, PlaybackSpeedScalesTheSlide) {
    animator->SetSpeed(2);
    animator->SetBool("Open", true);
    // 9 frames at double speed count as 18, which is half of the slide.
    Frame(9);
    EXPECT_NEAR(door->Openness(), 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, EvaluatesAfterTweensAndBeforeLateUpdate) {
    auto& frame = Create("DoorFrame");
    auto& leaf = Create("Leaf", &frame);
    auto& animator = frame.AddComponent<Animator>();
    auto& door = frame.AddComponent<SlidingDoor>();
    door.SetDoor(leaf.GetTransform());
    door.SetPositions({0, 0, 0}, {1, 0, 0});
    Frame();
    // Opens the door in the Update phase of the very frame that is measured. If the animator were
    // evaluated before the tweens, the leaf would still be at 0 when LateUpdate reads it.
    auto opener = loop.AddHandler(loop::Phase::Update, loop::HandlerOrder::Tweens,
                                  [&] { animator.SetBool("Open", true); });
    // Starts below any real position, so the check also fails if the reader never ran.
    float seenInLateUpdate = -1;
    auto reader = loop.AddHandler(loop::Phase::LateUpdate, loop::HandlerOrder::Streams,
                                  [&] { seenInLateUpdate = leaf.GetTransform().LocalPosition().x; });
    Frame();
    EXPECT_GT(seenInLateUpdate, 0.0f);
    // Both handlers capture local variables by reference, so they are removed before those go out
    // of scope.
    opener->Dispose();
    reader->Dispose();
}

}  // namespace
}  // namespace engine::anim
