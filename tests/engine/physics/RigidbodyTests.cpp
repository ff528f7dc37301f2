/*
 * Checks how a Rigidbody moves: the velocity it gets from forces, gravity and drag, how it follows
 * its transform while kinematic, and how its pose reaches the object while dynamic. Tests set up
 * bodies through the fixture and run frames of one 0.02 s step each. They compare velocity or
 * position with a value worked out by hand, or with a looser bound where contacts decide the
 * result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics::testing {
namespace {

struct ForceCase {
    const char* name;
    ForceMode mode;
    glm::vec3 amount;
    // Right after AddForce, and after one fixed step (mass 2, 1/50 s, no gravity).
    glm::vec3 before;
    glm::vec3 after;
};

class ForceModeTest : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, GivesTheExpectedVelocityAfterOneFixedStep) {
    const ForceCase& c = GetParam();
    Rigidbody& body = Body(Object("Body", {0, 10, 0}), 2, false);
    body.AddForce(c.amount, c.mode);
    EXPECT_THAT(body.Velocity(), NearVec(c.before, 1e-5f));
    Frame();
    EXPECT_THAT(body.Velocity(), NearVec(c.after, 1e-5f));
    // Forces act over one step only.
    Frame();
    EXPECT_THAT(body.Velocity(), NearVec(c.after, 1e-5f));
    // Both steps move at the final velocity, so velocity is updated before position. For Force
    // that gives 0.1 · 0.04 = 0.004; moving with the old velocity first would give 0.002, outside
    // the tolerance.
    EXPECT_THAT(body.GetTransform().Position(), NearVec(glm::vec3(0, 10, 0) + c.after * (kStep * 2), 1e-4f));
}

// Force is divided by the mass and acts over the step: 10 / 2 · 0.02 = 0.1. Acceleration ignores
// the mass: 5 · 0.02 = 0.1. Impulse is divided by the mass but acts at once, 1 / 2 = 0.5, and
// VelocityChange is added as it is, so for these two before equals after.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, {10, 0, 0}, {0, 0, 0}, {0.1f, 0, 0}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, {0, 5, 0}, {0, 0, 0}, {0, 0.1f, 0}},
                      ForceCase{"Impulse", ForceMode::Impulse, {0, 0, 1}, {0, 0, 0.5f}, {0, 0, 0.5f}},
                      ForceCase{
                          "VelocityChange", ForceMode::VelocityChange, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, GravityAndDragShapeTheVelocity) {
    Rigidbody& falling = Body(Object("Falling", {0, 10, 0}));
    Rigidbody& floating = Body(Object("Floating", {5, 10, 0}), 1, false);
    Rigidbody& dragged = Body(Object("Dragged", {10, 10, 0}), 1, false);
    dragged.SetDrag(5);
    dragged.SetVelocity({10, 0, 0});
    Frame();
    EXPECT_THAT(falling.Velocity(), NearVec(glm::vec3(0, -9.81f * kStep, 0), 1e-4f));
    EXPECT_EQ(floating.Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(floating.GetTransform().Position(), glm::vec3(5, 10, 0));
    // Drag takes a linear share per step, 10 · (1 - 0.1) = 9; an exponential decay would give
    // about 9.05 and fail.
    EXPECT_THAT(dragged.Velocity(), NearVec(glm::vec3(10 * (1 - 5 * kStep), 0, 0), 1e-4f));

    world->SetGravity({0, 0, -1});
    floating.SetUseGravity(true);
    Frame();
    EXPECT_THAT(floating.Velocity(), NearVec(glm::vec3(0, 0, -kStep), 1e-5f));
}

TEST_F(PhysicsFixture, KinematicBodiesDoNotFallAndFollowTheirTransform) {
    BoxCollider& box = Box("Platform", {0, 5, 0}, {2, 0.2f, 2});
    Rigidbody& body = box.GetGameObject().AddComponent<Rigidbody>();
    body.SetKinematic(true);
    Frame(30);
    EXPECT_EQ(box.GetTransform().Position(), glm::vec3(0, 5, 0));

    box.GetTransform().SetPosition({3, 5, 0});
    Frame();
    EXPECT_THAT(body.Position(), NearVec(glm::vec3(3, 5, 0), 1e-5f));
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({3, 10, 0}, {0, -1, 0}, 10, &hit));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_EQ(box.AttachedRigidbody(), &body);
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);

    // A kinematic body moved into a resting one pushes it.
    Floor();
    BoxCollider& crate = Box("Crate", {3, 0.5f, 3}, {1, 1, 1});
    Body(crate.GetGameObject());
    // Leaves a gap of 0.5 between the platform's front at z = 2 and the crate at 2.5. The 25 moves
    // of 0.05 bring the front to 3.25, which should push the crate's centre to about 3.75.
    box.GetTransform().SetPosition({3, 0.5f, 1});
    Frame(30);
    for (int i = 0; i < 25; ++i) {
        box.GetTransform().Translate({0, 0, 0.05f}, scene::Space::World);
        Frame();
    }
    EXPECT_GT(crate.GetTransform().Position().z, 3.5f);
}

TEST_F(PhysicsFixture, TurningDynamicStartsFromTheTransformAtRest) {
    Rigidbody& body = Body(Object("Bone", {0, 5, 0}));
    body.SetKinematic(true);
    body.GetGameObject().AddComponent<SphereCollider>();
    Frame(5);
    EXPECT_EQ(body.GetTransform().Position(), glm::vec3(0, 5, 0));

    body.GetTransform().SetPosition({1, 5, 0});
    // No frame runs between the move and the switch, so the body has to take up the transform at
    // the moment it turns dynamic.
    body.SetKinematic(false);
    EXPECT_THAT(body.Position(), NearVec(glm::vec3(1, 5, 0), 1e-6f));
    EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
    Frame();
    EXPECT_LT(body.GetTransform().Position().y, 5.0f);
    EXPECT_NEAR(body.GetTransform().Position().x, 1, 1e-5f);
}

TEST_F(PhysicsFixture, ABodyOnAChildObjectWritesItsWorldPoseIntoTheChild) {
    scene::GameObject& parent = Object("Parent", {10, 0, 0});
    parent.GetTransform().SetRotation(scene::EulerDegrees({0, 90, 0}));
    parent.GetTransform().SetLocalScale(glm::vec3(2));
    scene::GameObject& child = Object("Child", {0, 0, 0}, &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 1, 0});
    Rigidbody& body = Body(child, 1, false);
    // Velocity is in world space, so the parent's turn and scale must not bend or stretch the
    // path. The child starts at (10, 2, 0) and 10 frames add 0.2 to x.
    body.SetVelocity({1, 0, 0});
    Frame(10);
    EXPECT_THAT(child.GetTransform().Position(), NearVec(glm::vec3(10.2f, 2, 0), 1e-4f));
    EXPECT_THAT(parent.GetTransform().Position(), NearVec(glm::vec3(10, 0, 0), 1e-6f));
}

TEST_F(PhysicsFixture, APointMassCollidesWithNothing) {
    Floor();
    Rigidbody& bullet = Body(Object("Bullet", {0, 1, -5}), 1, false);
    bullet.SetVelocity({0, -10, 0});
    // 0.4 s at speed 10 takes it from y = 1 to -3, past the floor's underside at -1.
    Frame(20);
    EXPECT_LT(bullet.GetTransform().Position().y, -2.0f) << "fell through the floor";
    EXPECT_FALSE(world->Raycast({0, 5, -5}, {0, -1, 0}, 3.5f)) << "casts do not see it";
}

TEST_F(PhysicsFixture, ShellCasingsComeToRestOnTheFloor) {
    Floor();
    BoxCollider& casing = Box("Casing", {0, 1, 0}, {0.02f, 0.02f, 0.05f});
    Rigidbody& body = Body(casing.GetGameObject(), 0.01f);
    body.SetVelocity({1, 2, 0});
    body.AddTorque({0, 0, 5}, ForceMode::VelocityChange);
    // 6 s in all. The flight takes about 0.7 s, which leaves the rest for bouncing and sliding to
    // die out.
    Frame(300);
    EXPECT_NEAR(casing.GetTransform().Position().y, 0.01f, 0.03f);
    EXPECT_LT(glm::length(body.Velocity()), 0.05f);
}

}  // namespace
}  // namespace engine::physics::testing
