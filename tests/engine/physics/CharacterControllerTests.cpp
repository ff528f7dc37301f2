/*
 * Checks how a character controller moves against a simulated floor, walls, steps and a ramp. Each
 * test starts from the fixture's floor, places its obstacles and a character, then alternates
 * moves with frames and compares the final position with one worked out from the sizes. Move takes
 * a displacement, while SimpleMove takes a velocity and adds gravity itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics::testing {
namespace {

// The gap a controller keeps from surfaces. Characters placed at this height start out resting on
// the floor, and stopping positions are short of the contact by this much.
constexpr float kSkin = 0.02f;

class CharacterControllerTest : public PhysicsFixture {
  protected:
    CharacterControllerTest() { Floor(); }
};

TEST_F(CharacterControllerTest, SlidesAlongAWallAndStopsAtIt) {
    // The wall's face is at x = 1.5; the capsule (radius 0.5) keeps its skin width from it.
    Box("Wall", {2, 1, 0}, {1, 2, 40});
    CharacterController& controller = Character("Player", {0, kSkin, 0});
    // Gives 0.98, the farthest the capsule's centre may come.
    const float stop = 1.5f - 0.5f - kSkin;

    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < 30; ++i) {
        flags = controller.Move({0.1f, 0, 0.1f});
        Frame();
        // At x = 1 the capsule's side would touch the wall's face, so this holds even if the skin
        // gap is briefly used up.
        EXPECT_LT(controller.GetTransform().Position().x, 1.0f) << "into the wall at move " << i;
    }
    const glm::vec3 at = controller.GetTransform().Position();
    EXPECT_NEAR(at.x, stop, 0.01f);
    // Thirty moves of 0.1 add up to 3 in z, nearly all of which must remain although x is blocked.
    EXPECT_GT(at.z, 2.9f) << "the motion along the wall is kept";
    EXPECT_NEAR(at.y, kSkin, 0.01f);
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(controller.IsGrounded());

    // Pushes repeatedly without a frame in between, to show that the controller does not creep
    // into the wall and that its velocity follows the motion achieved, not the one asked for.
    for (int i = 0; i < 5; ++i) controller.Move({0.5f, 0, 0});
    EXPECT_NEAR(controller.GetTransform().Position().x, stop, 0.01f);
    EXPECT_NEAR(controller.Velocity().x, 0, 0.5f);
}

TEST_F(CharacterControllerTest, SimpleMoveFallsUnderGravityAndLandsGrounded) {
    CharacterController& controller = Character("Player", {0, 3, 0});
    // Moves take the delta of the last frame.
    Frame();
    float lowest = 3;
    for (int frame = 1; frame <= 100; ++frame) {
        const bool grounded = controller.SimpleMove({0, 0, 0});
        const float y = controller.GetTransform().Position().y;
        lowest = std::min(lowest, y);
        if (frame == 10) {
            // Gravity accumulates per move: the drop after k moves is g·dt²·k(k+1)/2.
            EXPECT_NEAR(y, 3 - 9.81f * kStep * kStep * 55, 0.01f);
            // Ten moves have each added one step of gravity to the speed, while the drop above
            // uses their running sum, 10 * 11 / 2 = 55.
            EXPECT_NEAR(controller.Velocity().y, -9.81f * kStep * 10, 0.01f);
            EXPECT_FALSE(grounded);
        }
        Frame();
    }
    EXPECT_TRUE(controller.IsGrounded());
    EXPECT_NEAR(controller.GetTransform().Position().y, kSkin, 0.01f);
    EXPECT_GE(lowest, 0.0f) << "never sinks into the floor";
    EXPECT_NEAR(controller.Velocity().y, 0, 0.3f);
}

TEST_F(CharacterControllerTest, WhileDisabledMoveDoesNothingAndItIsNoObstacle) {
    CharacterController& controller = Character("Player", {0, kSkin, 0});
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({-3, 1, 0}, {1, 0, 0}, 10, &hit));
    EXPECT_EQ(&hit.GameObject(), &controller.GetGameObject());
    // The ray starts at x = -3 and meets the capsule's side at -0.5, which is 2.5 away.
    EXPECT_NEAR(hit.distance, 2.5f, 0.01f);

    controller.SetEnabled(false);
    EXPECT_EQ(controller.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_FALSE(controller.SimpleMove({5, 0, 0}));
    // Compared exactly, because a disabled controller must not move at all, not even by gravity.
    EXPECT_EQ(controller.GetTransform().Position(), glm::vec3(0, kSkin, 0));
    EXPECT_FALSE(world->Raycast({-3, 1, 0}, {1, 0, 0}, 10));

    controller.SetEnabled(true);
    EXPECT_TRUE(world->Raycast({-3, 1, 0}, {1, 0, 0}, 10));
}

struct StepCase {
    const char* name;
    float height;
    bool climbs;
};

class StepTest : public CharacterControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, ClimbsStepsUpToTheStepOffset) {
    const StepCase& step = GetParam();
    // Its face at x = 1.
    Box("Step", {2, step.height / 2, 0}, {2, step.height, 40});
    CharacterController& controller = Character("Player", {0, kSkin, 0});
    // The low step must cost hardly any distance: 2.4 m in 60 moves is 0.04 m a move. The ledge
    // holds the capsule at 1 - 0.5 - 0.02 = 0.48.
    for (int i = 0; i < 60; ++i) {
        controller.SimpleMove({2, 0, 0});
        Frame();
    }
    const glm::vec3 at = controller.GetTransform().Position();
    if (step.climbs) {
        EXPECT_NEAR(at.x, 2.4f, 0.05f);
        EXPECT_NEAR(at.y, step.height + kSkin, 0.02f);
    } else {
        EXPECT_NEAR(at.x, 1 - 0.5f - kSkin, 0.01f);
        EXPECT_NEAR(at.y, kSkin, 0.02f);
        EXPECT_TRUE(HasFlag(controller.Flags(), CollisionFlags::Sides));
    }
    EXPECT_TRUE(controller.IsGrounded());
}

// The two heights lie on either side of the controller's step offset, so a change to that offset
// may need new heights here.
INSTANTIATE_TEST_SUITE_P(Heights, StepTest,
                         ::testing::Values(StepCase{"LowStep", 0.2f, true}, StepCase{"Ledge", 0.5f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, SlopesBeyondTheLimitAreNotWalkedUp) {
    // A ramp rising 60° along +x, its foot at x = 1.
    scene::GameObject& ramp =
        Object("Ramp", {1 + 2 * std::cos(glm::radians(60.0f)), 2 * std::sin(glm::radians(60.0f)), 0});
    // The centre lies 2 m up the slope from the foot, at about (2, 1.73). Turned by 60° about z,
    // the 4 m board therefore begins at x = 1 on the floor.
    ramp.GetTransform().SetRotation(scene::EulerDegrees({0, 0, 60}));
    ramp.AddComponent<BoxCollider>().SetSize({4, 0.1f, 40});
    CharacterController& controller = Character("Player", {0, kSkin, 0});
    for (int i = 0; i < 60; ++i) {
        controller.SimpleMove({2, 0, 0});
        Frame();
    }
    // The limits leave room for the capsule to ride up slightly at the foot, but not for walking
    // on up the ramp.
    EXPECT_LT(controller.GetTransform().Position().y, 0.35f);
    EXPECT_LT(controller.GetTransform().Position().x, 1.2f);
}

}  // namespace
}  // namespace engine::physics::testing
