/*
 * Checks the scene queries of PhysicsWorld: which collider a ray or sphere cast reports, and when
 * changes to the scene become visible to casts. A table of casts runs against one fixed row of
 * objects, and a second table runs different ways of taking a collider away. The remaining tests
 * cover mask revisions, moved transforms, deferred destruction, several colliders on one body, and
 * scale. Where timing matters, the cast runs inside an Update handler, so that it sees the world
 * in the middle of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics::testing {
namespace {

enum class Cast { Ray, Sphere };

struct QueryCase {
    // Becomes the suffix of the test's name, so it must be unique in its table and contain no
    // spaces or punctuation.
    const char* name;
    Cast cast;
    LayerMask mask;
    QueryTriggers triggers;
    bool ignoreCaster;
    float maxDistance;
    const char* expected;  // object name, or null for a miss
    float distance;
};

// Along +z from the origin: the caster's own sphere around the origin and a box child at z 1..2,
// a trigger at z 2.5..3.5, a box on the Ignore Raycast layer at z 3.8..4.2, then A (z 4.5..5.5,
// layer 0) and B (z 9.5..10.5, layer 8), and C turned 45° about y (its nearest edge at z 15 - √2/2).
class QueryTest : public PhysicsFixture, public ::testing::WithParamInterface<QueryCase> {
  protected:
    QueryTest() {
        // Casts start at the origin, inside this sphere, so the caster is either ignored as a
        // whole, child included, or skipped as a collider the cast starts in.
        caster = &Object("Caster");
        caster->AddComponent<SphereCollider>().SetRadius(0.5f);
        scene::GameObject& gun = Object("Gun", {0, 0, 1.5f}, &caster->GetTransform());
        gun.AddComponent<BoxCollider>();
        Box("Trigger", {0, 0, 3}, {1, 1, 1}).SetIsTrigger(true);
        // The default mask leaves this layer out, which is why default casts reach A at 4.5
        // although this box begins at 3.8.
        Box("Hidden", {0, 0, 4}, {1, 1, 0.4f}).GetGameObject().SetLayer(kIgnoreRaycastLayer);
        Box("A", {0, 0, 5}, {1, 1, 1});
        Box("B", {0, 0, 10}, {1, 1, 1}).GetGameObject().SetLayer(8);
        BoxCollider& c = Box("C", {0, 0, 15}, {1, 1, 1});
        c.GetGameObject().SetLayer(9);
        // The turn points an edge of the unit box at the origin, half a diagonal (0.707) in front
        // of its centre.
        c.GetTransform().SetRotation(scene::EulerDegrees({0, 45, 0}));
    }

    scene::GameObject* caster = nullptr;
};

TEST_P(QueryTest, ReportsTheClosestAcceptedCollider) {
    const QueryCase& c = GetParam();
    const scene::GameObject* ignore = c.ignoreCaster ? caster : nullptr;
    RaycastHit hit;
    // The ray's direction has length 2 on purpose: distances are expected in world units, so A
    // must be found at 4.5 and not at 2.25.
    const bool found =
        c.cast == Cast::Ray
            ? world->Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, &hit, c.mask, c.triggers, ignore)
            : world->SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, c.maxDistance, &hit, c.mask, c.triggers, ignore);
    if (!c.expected) {
        // The message is evaluated only when the expectation fails, so a correct miss never asks
        // the empty hit for its object.
        EXPECT_FALSE(found) << hit.GameObject().Name();
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.GameObject().Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    // C is met on an edge, where either adjoining face may supply the normal. Both (±0.707, 0,
    // -0.707) lie about 0.77 from -z, hence the wide tolerance.
    EXPECT_THAT(hit.normal, NearVec(glm::vec3(0, 0, -1), c.expected == std::string("C") ? 0.8f : 1e-3f));
    // A sphere cast's distance is how far its centre travels, and the touched surface lies one
    // radius further: 4.25 + 0.25 = 4.5 for A.
    const float surfaceZ = c.cast == Cast::Ray ? c.distance : c.distance + 0.25f;
    EXPECT_THAT(hit.point, NearVec(glm::vec3(0, 0, surfaceZ), 2e-3f));
}

constexpr LayerMask kDefault = kDefaultRaycastLayers;
constexpr QueryTriggers kNoTriggers = QueryTriggers::Ignore;
constexpr QueryTriggers kTriggers = QueryTriggers::Collide;
// Without layer 0, A drops out and B on layer 8 becomes the closest.
constexpr LayerMask kSkipZero = kDefaultRaycastLayers & ~LayerBit(0);
const float kDiagonal = 15 - 0.70710678f;

// Each sphere distance is the matching ray distance less the radius of 0.25. The two TooShort rows
// stop just before A, at 4.4 against 4.5 and at 4.2 against 4.25. With the caster not ignored, its
// sphere is skipped because the cast starts in it, but the Gun box in front is still hit.
INSTANTIATE_TEST_SUITE_P(
    Casts, QueryTest,
    ::testing::Values(
        QueryCase{"RaySkipsTheCasterAndTriggers", Cast::Ray, kDefault, kNoTriggers, true, 100, "A", 4.5f},
        QueryCase{"RayStartingInsideSkipsThatCollider", Cast::Ray, kDefault, kNoTriggers, false, 100, "Gun",
                  1},
        QueryCase{"RaySeesTriggersWhenAsked", Cast::Ray, kDefault, kTriggers, true, 100, "Trigger", 2.5f},
        QueryCase{"RayWithAllLayersSeesIgnoreRaycast", Cast::Ray, kAllLayers, kNoTriggers, true, 100,
                  "Hidden", 3.8f},
        QueryCase{"RayMaskSkipsLayerZero", Cast::Ray, kSkipZero, kNoTriggers, true, 100, "B", 9.5f},
        QueryCase{"RayMaskOfOneLayer", Cast::Ray, LayerBit(9), kNoTriggers, true, 100, "C", kDiagonal},
        QueryCase{"RayTooShort", Cast::Ray, kDefault, kNoTriggers, true, 4.4f, nullptr, 0},
        QueryCase{"RayEmptyMask", Cast::Ray, 0, kTriggers, false, 100, nullptr, 0},
        QueryCase{"SphereSkipsTheCasterAndTriggers", Cast::Sphere, kDefault, kNoTriggers, true, 100, "A",
                  4.25f},
        QueryCase{"SphereStartingInsideSkipsThatCollider", Cast::Sphere, kDefault, kNoTriggers, false, 100,
                  "Gun", 0.75f},
        QueryCase{"SphereSeesTriggersWhenAsked", Cast::Sphere, kDefault, kTriggers, true, 100, "Trigger",
                  2.25f},
        QueryCase{"SphereMaskSkipsLayerZero", Cast::Sphere, kSkipZero, kNoTriggers, true, 100, "B", 9.25f},
        QueryCase{"SphereTooShort", Cast::Sphere, kDefault, kNoTriggers, true, 4.2f, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The revision of a mask moves with what a cast of that mask could meet, and only with that.
TEST_F(PhysicsFixture, ARevisionChangesWhenWhatACastCouldMeetChanges) {
    BoxCollider& wall = Box("Wall", {0, 0, 5}, {1, 1, 1});
    BoxCollider& other = Box("Other", {3, 0, 5}, {1, 1, 1});
    other.GetGameObject().SetLayer(8);
    scene::GameObject& bones = Object("Bones", {0, 2, 0});
    Body(bones, 1, false).SetKinematic(true);  // a body with no collider meets no cast
    const LayerMask mask = LayerBit(0);
    // Lets the new objects settle first, otherwise the step that changes nothing would see their
    // arrival as a change.
    Frame();

    struct Step {
        const char* what;
        std::function<void()> change;
        bool changes;
    };
    // The steps run in order on the same scene and build on each other. The other box moves
    // unnoticed while on layer 8, and counts in the last step because it enters layer 0, the only
    // layer in the mask.
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"a collider on another layer moves",
         [&] {
             other.GetTransform().SetPosition({3, 0, 6});
         },
         false},
        {"a body without colliders moves",
         [&] {
             bones.GetTransform().SetPosition({0, 3, 0});
         },
         false},
        {"the wall moves",
         [&] {
             wall.GetTransform().SetPosition({0, 0, 6});
         },
         true},
        {"a collider joins",
         [&] {
             Box("New", {0, 0, 8}, {1, 1, 1});
         },
         true},
        {"the wall is disabled", [&] { wall.SetEnabled(false); }, true},
        {"an object changes layer", [&] { other.GetGameObject().SetLayer(0); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::uint64_t before = world->Revision(mask);
        step.change();
        Frame();
        const std::uint64_t after = world->Revision(mask);
        EXPECT_EQ(after != before, step.changes);
        // A second frame without changes catches a revision that keeps counting up by itself.
        Frame();
        EXPECT_EQ(world->Revision(mask), after) << "a frame of still colliders changes nothing";
    }
}

TEST_F(PhysicsFixture, CastsSeeTransformsMovedSinceTheLastStep) {
    BoxCollider& box = Box("Door", {0, 0, 5}, {1, 1, 1});
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 10));
    box.GetTransform().SetPosition({20, 0, 5});
    // No frame runs between the move and the cast, so the new position has to be brought into the
    // world by hand.
    world->SyncTransforms();
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 10));

    // No fixed step in these frames: the first cast of a phase catches up by itself.
    loop.SetFixedDeltaTime(10);
    bool hitInUpdate = false;
    auto hook = loop.AddHandler(loop::Phase::Update, [&] {
        hitInUpdate = world->Raycast({0, 0, 0}, {0, 0, 1}, 10);
    });
    box.GetTransform().SetPosition({0, 0, 5});
    Frame();
    EXPECT_TRUE(hitInUpdate);
    box.GetTransform().SetPosition({20, 0, 5});
    Frame();
    EXPECT_FALSE(hitInUpdate);
    // The handler writes to a local by reference and must be gone before that local is.
    hook->Dispose();
}

// A plain function pointer, so the lambdas in the table cannot capture and receive all they need
// as arguments.
struct RemovalCase {
    const char* name;
    void (*remove)(scene::SceneManager&, BoxCollider&);
};

class RemovalTest : public PhysicsFixture, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, ARemovedColliderIsNotHitInTheSameFrame) {
    BoxCollider& box = Box("Target", {0, 0, 5}, {1, 1, 1});
    scene::GameObject& holder = box.GetGameObject();
    // Both flags start at the value that fails, so a handler that never ran cannot pass the test.
    bool hitAfter = true;
    bool hitBefore = false;
    auto hook = loop.AddHandler(loop::Phase::Update, [&] {
        hitBefore = world->Raycast({0, 0, 0}, {0, 0, 1}, 10);
        GetParam().remove(*scenes, box);
        hitAfter = world->Raycast({0, 0, 0}, {0, 0, 1}, 10);
    });
    Frame();
    // Detached before more frames run, since the handler would otherwise apply the removal again
    // to a box that may already be destroyed.
    hook->Dispose();
    EXPECT_TRUE(hitBefore);
    EXPECT_FALSE(hitAfter);
    Frame(2);
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 10));
    (void)holder;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RemovalTest,
    ::testing::Values(
        RemovalCase{"DestroyImmediateObject",
                    [](scene::SceneManager& s, BoxCollider& b) { s.DestroyImmediate(b.GetGameObject()); }},
        RemovalCase{"DestroyImmediateComponent",
                    [](scene::SceneManager& s, BoxCollider& b) { s.DestroyImmediate(b); }},
        RemovalCase{"Deactivate",
                    [](scene::SceneManager&, BoxCollider& b) { b.GetGameObject().SetActive(false); }},
        RemovalCase{"DeactivateParent",
                    [](scene::SceneManager& s, BoxCollider& b) {
                        // The box itself stays active here; it must vanish from casts because its
                        // new parent is switched off.
                        scene::GameObject& parent = s.CreateGameObject("Parent");
                        b.GetTransform().SetParent(&parent.GetTransform());
                        parent.SetActive(false);
                    }},
        RemovalCase{"Disable", [](scene::SceneManager&, BoxCollider& b) { b.SetEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, ADeferredDestroyTakesTheColliderOutAtTheEndOfTheFrame) {
    BoxCollider& box = Box("Target", {0, 0, 5}, {1, 1, 1});
    scenes->Destroy(box.GetGameObject());
    Frame();
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 10));
    // The target was the only object, so the world must be empty and not merely miss the ray.
    EXPECT_EQ(world->ObjectCount(), 0u);
}

TEST_F(PhysicsFixture, CollidersOfABodyAreHitAsThemselves) {
    scene::GameObject& crate = Object("Crate", {0, 0, 5});
    Body(crate, 1, false);
    auto& front = crate.AddComponent<BoxCollider>();
    auto& back = crate.AddComponent<SphereCollider>();
    // The sphere's centre lands at z 5 + 3 = 8 and its far side at 8.5, so the ray coming back
    // from z 20 travels 11.5.
    back.SetCenter({0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 20, &hit));
    EXPECT_EQ(hit.collider, &front);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(world->Raycast({0, 0, 20}, {0, 0, -1}, 20, &hit));
    EXPECT_EQ(hit.collider, &back);
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
    EXPECT_EQ(back.AttachedRigidbody(), crate.GetComponent<Rigidbody>());
    EXPECT_EQ(world->ObjectCount(), 1u) << "one body holds both colliders";
}

TEST_F(PhysicsFixture, CollidersScaleWithTheirObject) {
    scene::GameObject& parent = Object("Parent");
    parent.GetTransform().SetLocalScale({3, 3, 3});
    scene::GameObject& child = Object("Ball", {0, 0, 0}, &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 3});
    auto& ball = child.AddComponent<SphereCollider>();
    ball.SetCenter({0, 0, 1});
    RaycastHit hit;
    // Centre at z = 9 + 3, radius 1.5.
    ASSERT_TRUE(world->Raycast({0, 0, -5}, {0, 0, 1}, 40, &hit));
    EXPECT_NEAR(hit.distance, 5 + 12 - 1.5f, 1e-3f);
    const Bounds bounds = ball.WorldBounds();
    EXPECT_THAT(bounds.min, NearVec(glm::vec3(-1.5f, -1.5f, 10.5f), 1e-4f));
    EXPECT_THAT(bounds.max, NearVec(glm::vec3(1.5f, 1.5f, 13.5f), 1e-4f));

    // Back at scale 1 the child sits at z 3 and the sphere's centre at 4, with radius 0.5. The
    // collider has to follow a change made on its parent.
    parent.GetTransform().SetLocalScale({1, 1, 1});
    Frame();
    ASSERT_TRUE(world->Raycast({0, 0, -5}, {0, 0, 1}, 40, &hit));
    EXPECT_NEAR(hit.distance, 5 + 4 - 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::physics::testing
