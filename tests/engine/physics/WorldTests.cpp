/*
 * Exercises the physics world as a whole: components authored in scene files, the world's
 * lifetime, component registration and the order of work inside a frame. The tests share a fixture
 * that supplies the loop, the scenes, a temporary folder and a live world, and they advance time
 * by running frames. Several destroy or replace that world on purpose, to see what bodies keep
 * while there is none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics::testing {
namespace {

// The numbers are chosen so that results can be worked out by hand. The floor's top is at y 0, and
// the elevator's trigger, centred at y 1 + 0.5 and 3 high, spans y 0 to 3. The spine refers to its
// parent by the object id "hips", not by the body's own id "hipsBody".
constexpr const char* kScene = R"({
  "objects": [
    {"id": "floor", "name": "Floor", "tag": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"_size": [20, 1, 20]}}]},
    {"name": "Elevator", "transform": {"position": [5, 1, 0]},
     "components": [{"type": "BoxCollider", "fields": {"_isTrigger": true, "_center": [0, 0.5, 0], "_size": [2, 3, 2]}}]},
    {"name": "Ball", "transform": {"position": [-5, 3, 0]},
     "components": [{"type": "SphereCollider", "fields": {"_radius": 0.25}},
                    {"type": "Rigidbody", "fields": {"_mass": 3, "_drag": 0.5, "_angularDrag": 0.1}}]},
    {"name": "Player", "transform": {"position": [0, 0.02, 5]},
     "components": [{"type": "CharacterController", "fields": {"_radius": 0.4, "_height": 1.8, "_center": [0, 0.9, 0],
                     "_stepOffset": 0.25, "_slopeLimit": 50, "_skinWidth": 0.03}}]},
    {"id": "hips", "name": "Hips", "transform": {"position": [0, 3, -5]},
     "components": [{"type": "Rigidbody", "id": "hipsBody", "fields": {"_isKinematic": true, "_useGravity": false}},
                    {"type": "BoxCollider", "enabled": false}],
     "children": [
       {"name": "Spine", "transform": {"position": [0, 0.5, 0]},
        "components": [{"type": "Rigidbody", "fields": {"_isKinematic": true}},
                       {"type": "CapsuleCollider", "enabled": false,
                        "fields": {"_radius": 0.15, "_height": 0.6, "_direction": 2}},
                       {"type": "CharacterJoint", "fields": {"_connectedBody": {"ref": "hips"}, "_anchor": [0, -0.25, 0],
                                                            "_swingLimit": 20, "_twistLimit": 10}}]}
     ]}
  ]
})";

class WorldTest : public PhysicsFixture {};

TEST_F(WorldTest, ContentFilesAuthorEveryComponentAndItsFields) {
    // The scene names its components by type string, so the types are registered before the load.
    RegisterPhysicsComponents(Registry());
    folder.Write("scene.json", kScene);
    scenes->RegisterScene(1, "scene.json");
    scenes->LoadSceneNow(1);

    auto* elevator = scenes->Find("Elevator")->GetComponent<BoxCollider>();
    EXPECT_TRUE(elevator->IsTrigger());
    EXPECT_EQ(elevator->Center(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(elevator->Size(), glm::vec3(2, 3, 2));
    // World position (5, 1, 0) plus centre (0, 0.5, 0) minus half the size (1, 1.5, 1) gives (4,
    // 0, -1).
    EXPECT_THAT(elevator->WorldBounds().min, NearVec(glm::vec3(4, 0, -1), 1e-5f));

    scene::GameObject& ball = *scenes->Find("Ball");
    EXPECT_EQ(ball.GetComponent<SphereCollider>()->Radius(), 0.25f);
    auto* ballBody = ball.GetComponent<Rigidbody>();
    EXPECT_EQ(ballBody->Mass(), 3);
    EXPECT_EQ(ballBody->Drag(), 0.5f);
    EXPECT_EQ(ballBody->AngularDrag(), 0.1f);
    EXPECT_TRUE(ballBody->UseGravity());
    EXPECT_FALSE(ballBody->IsKinematic());

    auto* player = scenes->Find("Player")->GetComponent<CharacterController>();
    EXPECT_EQ(player->Radius(), 0.4f);
    EXPECT_EQ(player->Height(), 1.8f);
    EXPECT_EQ(player->Center(), glm::vec3(0, 0.9f, 0));
    EXPECT_EQ(player->StepOffset(), 0.25f);
    EXPECT_EQ(player->SlopeLimit(), 50);
    EXPECT_EQ(player->SkinWidth(), 0.03f);

    scene::GameObject& spine = *scenes->Find("Hips/Spine");
    auto* capsule = spine.GetComponent<CapsuleCollider>();
    EXPECT_FALSE(capsule->Enabled());
    EXPECT_EQ(capsule->Direction(), 2);
    EXPECT_EQ(capsule->Height(), 0.6f);
    auto* joint = spine.GetComponent<CharacterJoint>();
    // The reference in the file names a game object, yet the joint ends up with the Rigidbody on
    // that object.
    EXPECT_EQ(joint->ConnectedBody(), scenes->Find("Hips")->GetComponent<Rigidbody>());
    EXPECT_EQ(joint->Anchor(), glm::vec3(0, -0.25f, 0));
    EXPECT_EQ(joint->SwingLimit(), 20);
    EXPECT_EQ(joint->TwistLimit(), 10);
    // Both of the joint's bodies are authored kinematic and their colliders disabled; in that
    // state the joint is expected to hold its settings without being formed.
    EXPECT_FALSE(joint->IsFormed());

    // And they take part: the ball falls onto the floor, the player walks, the ragdoll hangs still.
    for (int i = 0; i < 100; ++i) {
        // The player is moved with zero velocity before each frame, so it should stay where it was
        // placed, 0.02 above the floor, and come out grounded.
        player->SimpleMove({0, 0, 0});
        Frame();
    }
    // At rest the ball's centre is one radius, 0.25, above the floor's top at y 0.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.02f);
    EXPECT_TRUE(player->IsGrounded());
    // Compared exactly, because kinematic bodies must not drift at all: 3 from the hips plus 0.5
    // local gives 3.5.
    EXPECT_EQ(spine.GetTransform().Position(), glm::vec3(0, 3.5f, -5));
    RaycastHit hit;
    // The elevator is a trigger, so the query asks for triggers explicitly. From y 10 down to its
    // top at y 3 the distance is 7.
    ASSERT_TRUE(
        world->Raycast({5, 10, 0}, {0, -1, 0}, 20, &hit, kDefaultRaycastLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.GameObject().Name(), "Elevator");
    EXPECT_NEAR(hit.distance, 7, 1e-3f);
}

// A string where a number belongs must raise an exception out of the load, not leave the mass at
// some default.
TEST_F(WorldTest, BadFieldValuesFailTheLoad) {
    folder.Write("bad.json",
                 R"({"objects": [{"components": [{"type": "Rigidbody", "fields": {"_mass": "heavy"}}]}]})");
    scenes->RegisterScene(2, "bad.json");
    EXPECT_THROW(scenes->LoadSceneNow(2), std::exception);
}

TEST_F(WorldTest, CurrentIsTheLatestLiveWorld) {
    EXPECT_TRUE(PhysicsWorld::HasCurrent());
    EXPECT_EQ(&PhysicsWorld::Current(), world.get());
    EXPECT_EQ(PhysicsWorld::Find(*scenes), world.get());
    // With its only world gone, the two lookups differ: Current throws, while Find returns null
    // and so suits callers that can do without physics.
    world.reset();
    EXPECT_FALSE(PhysicsWorld::HasCurrent());
    EXPECT_THROW(PhysicsWorld::Current(), std::logic_error);
    EXPECT_EQ(PhysicsWorld::Find(*scenes), nullptr);
}

TEST_F(WorldTest, DestroyingTheWorldStopsStepsAndANewWorldAdoptsWhatIsAwake) {
    Floor();
    scene::GameObject& ball = Object("Ball", {0, 5, 0});
    ball.AddComponent<SphereCollider>();
    Rigidbody& body = Body(ball);
    Frame(10);
    const float y = ball.GetTransform().Position().y;
    // Makes sure the ball is already falling; otherwise the later check that it stands still would
    // prove nothing.
    ASSERT_LT(y, 5.0f);
    const glm::vec3 velocity = body.Velocity();

    world.reset();
    EXPECT_FALSE(body.IsInWorld());
    Frame(10);
    // Exact equality is meant here: without a world no step may touch the transform, however many
    // frames run.
    EXPECT_EQ(ball.GetTransform().Position().y, y);
    EXPECT_EQ(body.Velocity(), velocity) << "kept for when it joins again";

    world = std::make_unique<PhysicsWorld>(loop, *scenes);
    EXPECT_TRUE(body.IsInWorld());
    // The floor's collider and the ball, both created before this world existed.
    EXPECT_EQ(world->ObjectCount(), 2u);
    EXPECT_THAT(body.Velocity(), NearVec(velocity, 1e-6f));
    Frame(100);
    // The floor was adopted too, so the ball comes to rest on it, with its centre at its radius of
    // 0.5.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
}

// Uses a registry of its own, so both registrations are made by this test and do not depend on the
// fixture's. The field checks also show that a character controller offers no trigger flag, while
// a box collider does.
TEST_F(WorldTest, RegisteringTwiceIsHarmless) {
    scene::ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    EXPECT_NO_THROW(RegisterPhysicsComponents(registry));
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController",
                             "Rigidbody", "CharacterJoint"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
    const scene::ComponentType* controller = registry.Find("CharacterController");
    EXPECT_NE(controller->FindField("_center"), nullptr);
    EXPECT_EQ(controller->FindField("_isTrigger"), nullptr);
    EXPECT_NE(registry.Find("BoxCollider")->FindField("_isTrigger"), nullptr);
}

// Gives its body one push in the first FixedUpdate it receives and records that it did. The body
// has to be assigned before a fixed step runs, since it is used without a null check.
class Kicker : public scene::Component {
  public:
    Rigidbody* body = nullptr;
    bool kicked = false;

  protected:
    void FixedUpdate() override {
        if (!kicked) body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
        kicked = true;
    }
};

TEST_F(WorldTest, TheStepRunsAfterTheComponentsFixedUpdate) {
    scene::GameObject& object = Object("Kicked", {0, 0, 0});
    Rigidbody& body = Body(object, 1, false);
    Kicker& kicker = object.AddComponent<Kicker>();
    kicker.body = &body;
    // A frame need not contain a fixed step, so up to three are tried. Stopping right after the
    // kick matters: a further step would move the body again, and the distance checked below is
    // that of a single step, speed 1 times kStep.
    for (int i = 0; i < 3 && !kicker.kicked; ++i) Frame();
    ASSERT_TRUE(kicker.kicked);
    // Kicked in that frame's FixedUpdate, and moved by that frame's step.
    EXPECT_NEAR(object.GetTransform().Position().x, kStep, 1e-6f);
}

}  // namespace
}  // namespace engine::physics::testing
