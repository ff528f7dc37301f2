/*
 * Checks how a rig layer bends an animated pose: aiming a bone, solving a two-bone limb, and
 * placing an object between weighted sources. The fixtures build on one another: RigTest wires
 * character, animator, builder and rig, and its subclasses add a constraint with the objects it
 * reads. Tests change a setting or move an object, call Frame so the change reaches the
 * transforms, then measure the result geometrically. Each frame is expected to start from the pose
 * and not from the last result, which is why many tests run several frames and still demand the
 * same numbers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/rig/MultiAimConstraint.h"
#include "engine/anim/rig/MultiPositionConstraint.h"
#include "engine/anim/rig/Rig.h"
#include "engine/anim/rig/RigBuilder.h"
#include "engine/anim/rig/TwoBoneIKConstraint.h"

namespace engine::anim {
namespace {

using testing::AnimFixture;
using testing::DegreesBetween;

// A character with an animator and a rig builder, one rig with one constraint object below it.
class RigTest : public AnimFixture {
  protected:
    // The game objects below are default member initialisers, so they exist before this body runs.
    // The rig becomes layer 0, active; subclasses add their constraint to constraintObject after
    // that, before the first Frame.
    RigTest() {
        animator = &character.AddComponent<Animator>();
        builder = &character.AddComponent<RigBuilder>();
        rig = &rigObject.AddComponent<Rig>();
        builder->AddLayer({rig, true});
    }

    // Declaration order matters from here on: each object is created under the one declared before
    // it, so moving a line up would pass an unbound reference as the parent.
    scene::GameObject& character = Create("Character");
    scene::GameObject& rigObject = Create("Rig", &character);
    scene::GameObject& constraintObject = Create("Constraint", &rigObject);
    Animator* animator = nullptr;
    RigBuilder* builder = nullptr;
    Rig* rig = nullptr;
};

// The bone at (0, 1, 0) and the target at (10, 1, 0) are level, so the wanted direction is exactly
// +x. At rest the bone faces +z, a quarter turn away, which gives the tests 90 degrees to divide
// up.
class AimTest : public RigTest {
  protected:
    AimTest() {
        aim = &constraintObject.AddComponent<MultiAimConstraint>();
        aim->SetConstrainedObject(bone.GetTransform());
        aim->SetSources({{target.GetTransform(), 1}});
    }

    // Reads both world positions at each call, so it stays right after a test moves the target. It
    // measures only the forward direction; roll about that axis does not show here.
    float DegreesOffTarget() const {
        return DegreesBetween(bone.GetTransform().Forward(),
                              target.GetTransform().Position() - bone.GetTransform().Position());
    }

    scene::GameObject& bone = Create("Spine", &character, {0, 1, 0});
    scene::GameObject& target = Create("Target", nullptr, {10, 1, 0});
    MultiAimConstraint* aim = nullptr;
};

TEST_F(AimTest, TurnsTheBoneTowardsTheTargetByConstraintTimesRigWeight) {
    struct Case {
        float constraintWeight;
        float rigWeight;
        float degreesOff;
    };
    // The expected rest angle is 90 × (1 − constraint weight × rig weight). For 0.5 and 0.5 the
    // product is 0.25, so the bone turns 22.5 degrees and 67.5 remain.
    const std::vector<Case> cases = {
        {1, 1, 0},         {0.5f, 1, 45}, {1, 0.5f, 45}, {0.5f, 0.5f, 67.5f},
        {0.25f, 1, 67.5f}, {0, 1, 90},    {1, 0, 90},
    };
    for (const Case& c : cases) {
        aim->SetWeight(c.constraintWeight);
        rig->SetWeight(c.rigWeight);
        // Several frames: each blends from the pose, not from the last result.
        Frame(3);
        EXPECT_NEAR(DegreesOffTarget(), c.degreesOff, 0.05f) << c.constraintWeight << " x " << c.rigWeight;
        // At zero weight the bone is still square to the target and its x is about 0, so a sign
        // check would hang on rounding.
        if (c.degreesOff < 90) {
            EXPECT_GT(bone.GetTransform().Forward().x, 0.0f);
        }
    }
}

TEST_F(AimTest, KeepsTheBoneUprightTowardsWorldUpOrKeepsThePoseRollWithout) {
    // From the bone at (0, 1, 0) this is the direction (0, 5, 5), 45 degrees above +z. The 30
    // degree roll set next gives the constraint something to level out or to keep.
    target.GetTransform().SetPosition({0, 6, 5});
    bone.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    Frame(2);
    EXPECT_NEAR(DegreesOffTarget(), 0, 0.05f);
    // A level right axis means the roll is gone, although the pose beneath still has its 30
    // degrees.
    EXPECT_NEAR(bone.GetTransform().Right().y, 0, 1e-4f);

    // A zero up vector turns the levelling off, leaving the roll to the pose.
    aim->SetWorldUp(glm::vec3(0.0f));
    Frame(2);
    EXPECT_NEAR(DegreesOffTarget(), 0, 0.05f);
    // The shortest turn up by 45° carries the roll along.
    const glm::vec3 right = bone.GetTransform().Right();
    // The rolled right axis is (cos 30°, sin 30°, 0), so y is 0.5. Turning up by 45 degrees about
    // x splits that 0.5 into y = 0.354 and z = -0.354.
    EXPECT_NEAR(right.y, 0.5f * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(right.z, -0.5f * std::sqrt(0.5f), 1e-4f);
}

TEST_F(AimTest, MaxAngleLimitsTheTurn) {
    // The full turn would be 90 degrees; capped at 30 it leaves 60.
    aim->SetMaxAngle(30);
    Frame(2);
    EXPECT_NEAR(DegreesOffTarget(), 60, 0.05f);
    aim->SetWeight(0.5f);
    Frame();
    // The weight scales the capped turn: half of 30 is 15, leaving 75. Were the cap applied after
    // the weight, half of 90 would be cut from 45 to 30 and 60 would remain.
    EXPECT_NEAR(DegreesOffTarget(), 75, 0.05f);
}

TEST_F(AimTest, ASourceListReadChangedAndWrittenBackTakesEffect) {
    auto& left = Create("Left", nullptr, {-10, 1, 10});
    Frame();
    ASSERT_NEAR(DegreesOffTarget(), 0, 0.05f);

    // Sources hands out a copy, so edits need SetSources to reach the constraint.
    std::vector<WeightedTransform> sources = aim->Sources();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].transform.Get(), &target.GetTransform());
    sources[0].transform = left.GetTransform();
    Frame();
    EXPECT_NEAR(DegreesOffTarget(), 0, 0.05f) << "a copy changes nothing until it is written back";

    aim->SetSources(sources);
    Frame();
    // Left minus the bone is (-10, 0, 10), which is parallel to (-1, 0, 1).
    EXPECT_NEAR(DegreesBetween(bone.GetTransform().Forward(), glm::vec3(-1, 0, 1)), 0, 0.05f);

    // Weighted: the mean of (10, 1, 0) × 1 and (-10, 1, 10) × 3 is (-5, 1, 7.5).
    sources.push_back({target.GetTransform(), 1});
    sources[0].weight = 3;
    aim->SetSources(sources);
    Frame();
    // The bone's own position (0, 1, 0) is taken off the weighted mean, which leaves (-5, 0, 7.5).
    EXPECT_NEAR(DegreesBetween(bone.GetTransform().Forward(), glm::vec3(-5, 0, 7.5f)), 0, 0.05f);
    // Weights read back as they were set and not scaled to a sum of 1.
    EXPECT_EQ(aim->Sources()[0].weight, 3.0f);

    // A source that is gone drops out.
    manager->DestroyImmediate(left);
    // Only the target is left, so the bone faces it squarely even though the lost source had three
    // times its weight.
    Frame();
    EXPECT_NEAR(DegreesOffTarget(), 0, 0.05f);
}

TEST_F(AimTest, AnInactiveLayerOrADisabledAnimatorChangesNothing) {
    const glm::quat pose = glm::angleAxis(0.3f, glm::vec3(1, 0, 0));
    bone.GetTransform().SetLocalRotation(pose);

    // SetLayer replaces the whole entry, and the flag takes effect at the next frame without a
    // call to Build.
    builder->SetLayer(0, {rig, false});
    Frame(2);
    // Compared exactly, since no constraint has touched the bone yet. The later checks allow 0.01
    // degrees because the rotation has to be brought back after a turn.
    EXPECT_EQ(bone.GetTransform().LocalRotation(), pose);

    builder->SetLayer(0, {rig, true});
    Frame();
    EXPECT_NEAR(DegreesOffTarget(), 0, 0.05f);

    // Switched off again, the bone goes back to the pose beneath the rig.
    builder->SetLayer(0, {rig, false});
    Frame();
    EXPECT_LT(DegreesBetween(bone.GetTransform().LocalRotation(), pose), 0.01f);

    builder->SetLayer(0, {rig, true});
    // The layer is active here, so the animator alone decides: while it is disabled the rig does
    // not act and the bone rests in its pose.
    animator->SetEnabled(false);
    Frame(2);
    EXPECT_LT(DegreesBetween(bone.GetTransform().LocalRotation(), pose), 0.01f);
    animator->SetEnabled(true);
    Frame();
    EXPECT_NEAR(DegreesOffTarget(), 0, 0.05f);

    // A disabled rig or constraint counts as absent too.
    rig->SetEnabled(false);
    Frame();
    EXPECT_LT(DegreesBetween(bone.GetTransform().LocalRotation(), pose), 0.01f);
    // The rig goes back on first, so that the constraint's own switch is the only thing off in the
    // last check.
    rig->SetEnabled(true);
    aim->SetEnabled(false);
    Frame();
    EXPECT_LT(DegreesBetween(bone.GetTransform().LocalRotation(), pose), 0.01f);
}

TEST_F(AimTest, LayersCanBeReadReplacedAndAppended) {
    ASSERT_EQ(builder->Layers().size(), 1u);
    EXPECT_EQ(builder->Layers()[0].rig.Get(), rig);
    // With one layer, index 1 is just past the end. SetLayer only replaces and throws here;
    // growing the list is AddLayer's job.
    EXPECT_THROW(builder->SetLayer(1, {rig, true}), std::out_of_range);

    // This rig hangs below the character but in no layer, so its constraint must stay idle until
    // AddLayer.
    auto& secondRig = Create("SecondRig", &character).AddComponent<Rig>();
    auto& other = Create("Other", &character, {0, 1, 0});
    auto& otherAim = Create("OtherAim", &secondRig.GetGameObject()).AddComponent<MultiAimConstraint>();
    otherAim.SetConstrainedObject(other.GetTransform());
    otherAim.SetSources({{target.GetTransform(), 1}});
    Frame();
    EXPECT_EQ(other.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)) << "not in a layer yet";

    builder->AddLayer({secondRig, true});
    Frame();
    // Other stands where the bone does, so its target also lies along +x. AddLayer picked up the
    // constraint without an explicit Build.
    EXPECT_NEAR(DegreesBetween(other.GetTransform().Forward(), glm::vec3(1, 0, 0)), 0, 0.05f);
    EXPECT_EQ(builder->Layers().size(), 2u);
}

TEST_F(AimTest, ABuildCollectsConstraintsAddedToARig) {
    // This frame runs before the second constraint exists, so the rig's constraints are already
    // collected when it arrives.
    Frame();
    auto& other = Create("Other", &character, {0, 1, 0});
    auto& late = Create("Late", &rigObject).AddComponent<MultiAimConstraint>();
    late.SetConstrainedObject(other.GetTransform());
    late.SetSources({{target.GetTransform(), 1}});
    Frame();
    EXPECT_EQ(other.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
    // The frame just before shows that a late constraint is not noticed by itself; Build collects
    // the rig's constraints anew.
    builder->Build();
    Frame();
    EXPECT_NEAR(DegreesBetween(other.GetTransform().Forward(), glm::vec3(1, 0, 0)), 0, 0.05f);
    ASSERT_EQ(rig->Constraints().size(), 2u);
}

class TwoBoneIkTest : public RigTest {
  protected:
    TwoBoneIkTest() {
        ik = &constraintObject.AddComponent<TwoBoneIKConstraint>();
        ik->SetRoot(root.GetTransform());
        ik->SetMid(mid.GetTransform());
        ik->SetTip(tip.GetTransform());
        ik->SetTarget(target.GetTransform());
        // An odd rotation that differs from the tip's own, so the tip can match it only if the
        // constraint copies it over.
        target.GetTransform().SetRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 0))));
    }

    glm::vec3 TipPosition() const { return tip.GetTransform().Position(); }
    glm::vec3 RootPosition() const { return root.GetTransform().Position(); }

    // An arm hanging from (0, 1.5, 0), a little bent at the elbow.
    scene::GameObject& root = Create("RightArm", &character, {0, 1.5f, 0});
    scene::GameObject& mid = Create("RightForeArm", &root, {0, -0.3f, 0});
    scene::GameObject& tip = Create("RightHand", &mid, {0, -0.28f, 0.05f});
    scene::GameObject& target = Create("Grip");
    TwoBoneIKConstraint* ik = nullptr;

    // Segment lengths taken from the local offsets: 0.3 and about 0.284, so the arm reaches about
    // 0.584. Keep them in step with mid and tip.
    const float upper = 0.3f;
    const float lower = glm::length(glm::vec3(0, -0.28f, 0.05f));
};

TEST_F(TwoBoneIkTest, PutsTheTipOnAReachableTargetWithItsRotation) {
    // Distances from the root run from about 0.37 to 0.55, inside the reach of 0.584. A goal
    // further out would belong in the stretching test.
    const std::vector<glm::vec3> targets = {
        {0.2f, 1.2f, 0.3f},   {0, 1.0f, 0.2f}, {-0.3f, 1.4f, 0.2f},
        {0.1f, 1.45f, 0.35f}, {0, 0.95f, 0},   {0.4f, 1.6f, 0},
    };
    for (const glm::vec3& goal : targets) {
        target.GetTransform().SetPosition(goal);
        Frame(2);
        EXPECT_LT(glm::length(TipPosition() - goal), 1e-3f) << goal.x << ", " << goal.y << ", " << goal.z;
        EXPECT_LT(DegreesBetween(tip.GetTransform().Rotation(), target.GetTransform().Rotation()), 0.1f);
        // The solver may only turn the joints; a changed distance from root to mid would mean it
        // had moved one.
        EXPECT_NEAR(glm::length(mid.GetTransform().Position() - RootPosition()), upper, 1e-4f);
    }
}

TEST_F(TwoBoneIkTest, BendsInThePlaneOfTheHint) {
    auto& hint = Create("Elbow");
    ik->SetHint(hint.GetTransform());
    target.GetTransform().SetPosition({0, 1.2f, 0.3f});
    // The elbow's side of the line from the root to the target.
    const auto side = [this](const glm::vec3& point) {
        const glm::vec3 line = glm::normalize(target.GetTransform().Position() - RootPosition());
        const glm::vec3 v = point - RootPosition();
        // Taking away the part of v along the line leaves the sideways part. A point on the line
        // itself would leave zero, which cannot be normalised, so the hints must stay off it.
        return glm::normalize(v - glm::dot(v, line) * line);
    };
    for (const glm::vec3& elbow :
         {glm::vec3(0, 1.2f, -0.5f), glm::vec3(0.6f, 1.2f, 0), glm::vec3(-0.4f, 1.0f, 0.1f)}) {
        hint.GetTransform().SetPosition(elbow);
        Frame();
        EXPECT_LT(glm::length(TipPosition() - target.GetTransform().Position()), 1e-3f);
        // A dot product of 0.9999 allows the elbow less than one degree off the hint's side.
        EXPECT_GT(glm::dot(side(mid.GetTransform().Position()), side(elbow)), 0.9999f)
            << elbow.x << ", " << elbow.y << ", " << elbow.z;
    }
}

TEST_F(TwoBoneIkTest, StretchesStraightTowardsAnUnreachableTarget) {
    // The goals lie about 1.4, 2 and 4.5 from the root, well past the reach of 0.584, so tip and
    // elbow must both fall on the straight line to the goal.
    for (const glm::vec3& goal : {glm::vec3(0, 0.5f, 1.0f), glm::vec3(2, 1.5f, 0), glm::vec3(0, -3, 0)}) {
        target.GetTransform().SetPosition(goal);
        Frame();
        const glm::vec3 direction = glm::normalize(goal - RootPosition());
        EXPECT_LT(glm::length(TipPosition() - (RootPosition() + (upper + lower) * direction)), 1e-3f);
        EXPECT_LT(glm::length(mid.GetTransform().Position() - (RootPosition() + upper * direction)), 1e-3f);
    }
}

TEST_F(TwoBoneIkTest, BlendsByWeightFromThePose) {
    const glm::vec3 rest = TipPosition();
    target.GetTransform().SetPosition({0.3f, 1.3f, 0.3f});
    const float away = glm::length(rest - target.GetTransform().Position());

    ik->SetWeight(0);
    Frame();
    EXPECT_LT(glm::length(TipPosition() - rest), 1e-5f);

    ik->SetWeight(0.5f);
    Frame();
    const glm::vec3 half = TipPosition();
    const float left = glm::length(half - target.GetTransform().Position());
    // The bounds are loose on purpose of the check: a half weight has to move the tip clearly, but
    // is not required to land on the midpoint.
    EXPECT_GT(left, 0.1f * away);
    EXPECT_LT(left, 0.9f * away);
    Frame(3);
    // Blending from the last result would bring the tip nearer to the target with each of these
    // three frames.
    EXPECT_LT(glm::length(TipPosition() - half), 1e-5f)
        << "a partial weight must not creep on frame by frame";

    // The constraint still has weight 0.5; the rig's zero alone must bring back the pose.
    rig->SetWeight(0);
    Frame();
    EXPECT_LT(glm::length(TipPosition() - rest), 1e-5f);
}

TEST_F(TwoBoneIkTest, DoesNothingWithoutATarget) {
    // A null target clears the one set by the fixture. The rotations are compared exactly, so the
    // joints must come through unchanged.
    ik->SetTarget(nullptr);
    const glm::quat rootRotation = root.GetTransform().LocalRotation();
    const glm::quat midRotation = mid.GetTransform().LocalRotation();
    Frame(2);
    EXPECT_EQ(root.GetTransform().LocalRotation(), rootRotation);
    EXPECT_EQ(mid.GetTransform().LocalRotation(), midRotation);
}

class MultiPositionTest : public RigTest {
  protected:
    MultiPositionTest() {
        // The quarter turn about y makes the parent's +z the world's +x, so an offset applied in
        // the wrong space shows up on the wrong axis. It also puts the weapon, at local (0, 0,
        // -2), at (-2, 0, 0) in the world.
        holder.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        position = &constraintObject.AddComponent<MultiPositionConstraint>();
        position->SetConstrainedObject(weapon.GetTransform());
        position->SetSources({{a.GetTransform(), 1}, {b.GetTransform(), 3}});
        position->SetOffset({0, 0, 1});
    }

    glm::vec3 WeaponPosition() const { return weapon.GetTransform().Position(); }

    scene::GameObject& holder = Create("Holder", &character);
    scene::GameObject& weapon = Create("Weapon", &holder, {0, 0, -2});
    scene::GameObject& a = Create("A", nullptr, {1, 0, 0});
    scene::GameObject& b = Create("B", nullptr, {3, 0, 0});
    MultiPositionConstraint* position = nullptr;
};

TEST_F(MultiPositionTest, FollowsTheWeightedSourcesPlusTheOffsetInItsParentsSpace) {
    const glm::vec3 rest = WeaponPosition();
    // Mean (2.5, 0, 0); the offset +z of the parent turned a quarter round is +x.
    Frame();
    EXPECT_LT(glm::length(WeaponPosition() - glm::vec3(3.5f, 0, 0)), 1e-4f);

    b.GetTransform().SetPosition({3, 2, 0});
    Frame();
    // Raising b by 2 lifts the mean by 2 × 3/4 = 1.5, as b holds three of the four parts of
    // weight.
    EXPECT_LT(glm::length(WeaponPosition() - glm::vec3(3.5f, 1.5f, 0)), 1e-4f);

    position->SetWeight(0.5f);
    Frame(2);
    // Halfway between (-2, 0, 0) and (3.5, 1.5, 0) is (0.75, 0.75, 0), and a second frame must not
    // move it further.
    EXPECT_LT(glm::length(WeaponPosition() - glm::mix(rest, glm::vec3(3.5f, 1.5f, 0), 0.5f)), 1e-4f);

    position->SetWeight(1);
    manager->DestroyImmediate(b);
    Frame();
    // With b gone the mean is a alone, (1, 0, 0), and the offset adds 1 along x.
    EXPECT_LT(glm::length(WeaponPosition() - glm::vec3(2, 0, 0)), 1e-4f);

    manager->DestroyImmediate(a);
    Frame();
    // The offset goes too: without a source the weapon is back at its rest place, not at rest plus
    // offset.
    EXPECT_LT(glm::length(WeaponPosition() - rest), 1e-4f) << "no source: the pose stays";
}

}  // namespace
}  // namespace engine::anim
