/*
 * Checks that a CharacterJoint holds its bodies together while it is enabled and at least one of
 * them is dynamic. Bone builds a capsule with a body and joins it to a parent body. The tests then
 * switch bodies between kinematic and dynamic, run frames, and judge the result by distances and
 * heights.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics::testing {
namespace {

class JointTest : public PhysicsFixture {
  protected:
    // A capsule bone hanging below `parent`'s object, joined at its top.
    CharacterJoint& Bone(const std::string& name, const glm::vec3& position, Rigidbody& parent) {
        scene::GameObject& object = Object(name, position);
        object.AddComponent<CapsuleCollider>().SetHeight(0.8f);
        object.GetComponent<CapsuleCollider>()->SetRadius(0.1f);
        Body(object);
        auto& joint = object.AddComponent<CharacterJoint>();
        // Half a unit above the bone's centre. A bone at y = 4 is hinged at 4.5, so hanging
        // straight it stays 1 away from a hook at y = 5.
        joint.SetAnchor({0, 0.5f, 0});
        joint.SetConnectedBody(&parent);
        return joint;
    }
};

TEST_F(JointTest, AJointHoldsABodyUnderAKinematicOne) {
    scene::GameObject& hook = Object("Hook", {0, 5, 0});
    hook.AddComponent<SphereCollider>().SetRadius(0.1f);
    Rigidbody& anchor = Body(hook);
    anchor.SetKinematic(true);
    CharacterJoint& joint = Bone("Weight", {0, 4, 0}, anchor);
    EXPECT_TRUE(joint.IsFormed());

    Frame(100);
    const glm::vec3 at = joint.GetTransform().Position();
    EXPECT_NEAR(glm::distance(at, glm::vec3(0, 5, 0)), 1, 0.05f);
    EXPECT_GT(at.y, 3.9f) << "it hangs instead of falling";

    // Without the joint it falls.
    joint.SetEnabled(false);
    EXPECT_FALSE(joint.IsFormed());
    // 50 frames are 1 s, in which free fall covers about 4.9, from y = 4 to below 0.
    Frame(50);
    EXPECT_LT(joint.GetTransform().Position().y, 2.0f);
}

TEST_F(JointTest, ARagdollFormsWhenItGoesLimpAndStaysTogether) {
    Floor();
    scene::GameObject& hips = Object("Hips", {0, 3, 0});
    hips.AddComponent<BoxCollider>().SetSize({0.4f, 0.3f, 0.2f});
    Rigidbody& hipsBody = Body(hips);
    hipsBody.SetKinematic(true);
    CharacterJoint& leg = Bone("Leg", {0, 2.4f, 0}, hipsBody);
    CharacterJoint& shin = Bone("Shin", {0, 1.5f, 0}, *leg.GetComponent<Rigidbody>());
    for (CharacterJoint* joint : {&leg, &shin}) joint->GetComponent<Rigidbody>()->SetKinematic(true);
    // Between kinematic bodies there is nothing to hold.
    EXPECT_FALSE(leg.IsFormed());
    Frame(5);
    EXPECT_EQ(shin.GetTransform().Position(), glm::vec3(0, 1.5f, 0));

    hipsBody.SetKinematic(false);
    for (CharacterJoint* joint : {&leg, &shin}) joint->GetComponent<Rigidbody>()->SetKinematic(false);
    EXPECT_TRUE(leg.IsFormed());
    EXPECT_TRUE(shin.IsFormed());
    // Hit as it dies, so it topples.
    hipsBody.SetVelocity({2, 0, 0});
    Frame(150);
    // Straight the bones are 0.6 and 0.9 apart; bent to the swing limit, a little less.
    const float hipsToLeg = glm::distance(hips.GetTransform().Position(), leg.GetTransform().Position());
    const float legToShin = glm::distance(leg.GetTransform().Position(), shin.GetTransform().Position());
    EXPECT_GT(hipsToLeg, 0.5f);
    EXPECT_LT(hipsToLeg, 0.62f);
    // The joint lies 0.4 below the leg's centre and 0.5 above the shin's, 0.9 in a straight line.
    // A bend of 60 degrees shortens that to about 0.78.
    EXPECT_GT(legToShin, 0.78f);
    EXPECT_LT(legToShin, 0.92f);
    EXPECT_LT(hips.GetTransform().Position().y, 1.0f) << "it fell";
    EXPECT_GT(shin.GetTransform().Position().y, 0.0f) << "onto the floor";
}

}  // namespace
}  // namespace engine::physics::testing
