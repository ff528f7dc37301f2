// Steady physics allocates nothing: bullets casting ahead, bodies moving and resting, characters
// walking through a trigger. Counted through the sanitizer's allocation hook, which sees malloc
// (Bullet's allocator) and operator new alike, so the dev build checks it on every run.
#include <gtest/gtest.h>

#include "tests/support/AllocationHook.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics::testing {
namespace {

// Sweeps a sphere over the distance it flies in the coming step, as the game's bullets do.
class Sweeper : public scene::Component {
  public:
    int hits = 0;

  protected:
    void FixedUpdate() override {
        const glm::vec3 velocity = GetComponent<Rigidbody>()->Velocity();
        const float distance = glm::length(velocity) * 0.02f;
        if (PhysicsWorld::Current().SphereCast(GetTransform().Position(), 0.05f, velocity, distance, &_hit,
                                               kDefaultRaycastLayers, QueryTriggers::Collide,
                                               &GetGameObject()))
            ++hits;
    }

  private:
    RaycastHit _hit;
};

class Walker : public scene::Component {
  public:
    float phase = 0;

  protected:
    void Update() override {
        phase += 0.05f;
        GetComponent<CharacterController>()->SimpleMove({std::cos(phase), 0, std::sin(phase)});
    }
};

TEST_F(PhysicsFixture, SteadyStepsAllocateNothing) {
    if (!test_support::InstallAllocationHook())
        GTEST_SKIP() << "allocations are counted in the sanitizer build";
    Floor();
    for (int i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        Box("Wall", i < 2 ? glm::vec3(side * 20, 1, 0) : glm::vec3(0, 1, side * 20),
            i < 2 ? glm::vec3(1, 2, 40) : glm::vec3(40, 2, 1));
    }
    for (int i = 0; i < 8; ++i) Box("Cover", {-12.0f + 3 * i, 0.5f, 8}, {1, 1, 1});
    Box("Zone", {0, 1, -5}, {8, 2, 8}).SetIsTrigger(true);
    for (int i = 0; i < 2; ++i) {
        CharacterController& walker = Character("Walker", {-1.0f + 2 * i, 0.02f, -5});
        walker.GetGameObject().AddComponent<Walker>().phase = 1.5f * i;
    }
    for (int i = 0; i < 20; ++i) {
        scene::GameObject& bullet = Object("Bullet", {-9.5f + i, 1.5f, 10});
        Body(bullet, 0.01f, false).SetVelocity({0, 0, -1});
        bullet.AddComponent<Sweeper>();
    }
    scene::GameObject& ball = Object("Ball", {5, 0.5f, 0});
    ball.AddComponent<SphereCollider>();
    Body(ball).SetVelocity({0, 0, 0.5f});
    Box("Crate", {-5, 0.5f, 3}, {1, 1, 1});
    Body(*scenes->Find("Crate"));
    BoxCollider& platform = Box("Platform", {10, 0.1f, -8}, {2, 0.2f, 2});
    platform.GetGameObject().AddComponent<Rigidbody>().SetKinematic(true);

    Frame(120);
    test_support::StartCountingAllocations();
    for (int i = 0; i < 60; ++i) {
        platform.GetTransform().Translate({0, 0, 0.01f}, scene::Space::World);
        Frame();
    }
    EXPECT_EQ(test_support::StopCountingAllocations(), 0);
    EXPECT_GT(ball.GetTransform().Position().z, 0.5f) << "the ball kept rolling";
}

}  // namespace
}  // namespace engine::physics::testing
