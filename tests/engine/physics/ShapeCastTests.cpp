/*
 * Checks casting a ray or a sphere against a single collider shape, and testing a sphere or point
 * for overlap with one, with answers worked out by hand. The shape builders fill in just the
 * fields their kind needs; the cast cases go through one parameterised test as a table, while the
 * overlap checks are written out directly. A radius of 0 turns the cast sphere into a ray or the
 * overlap sphere into a point.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/ShapeCast.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::physics::detail {
namespace {

using testing::NearVec;

ColliderShape Sphere(float radius) {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    shape.radius = radius;
    return shape;
}

// The segment reaches halfSegment to both sides of the centre and the caps add radius, so
// Capsule(0.5, 1, 1) spans y from -1.5 to 1.5. Axis 0, 1 or 2 picks x, y or z.
ColliderShape Capsule(float radius, float halfSegment, int axis) {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.radius = radius;
    shape.halfSegment = halfSegment;
    shape.axis = axis;
    return shape;
}

ColliderShape Cube(const glm::vec3& half) {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.halfExtents = half;
    return shape;
}

struct CastCase {
    // Becomes the suffix of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    ColliderShape shape;
    glm::vec3 origin;
    glm::vec3 direction;
    float radius;
    float maxDistance;
    bool hits;
    float distance;
    // Lies on the shape's surface, not at the centre of the cast sphere: CapsuleAlongX stops with
    // its centre at x 1.75 but touches at 1.5.
    glm::vec3 point;
    glm::vec3 normal;
};

class ShapeCastTest : public ::testing::TestWithParam<CastCase> {};

TEST_P(ShapeCastTest, FindsTheFirstTouch) {
    const CastCase& c = GetParam();
    ShapeCastHit hit;
    ASSERT_EQ(CastAgainst(c.shape, c.origin, c.direction, c.maxDistance, c.radius, hit), c.hits);
    // A miss has nothing further to compare; the zeros and empty vectors in those rows are only
    // fillers.
    if (!c.hits) return;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_THAT(hit.point, NearVec(c.point, 1e-4f));
    EXPECT_THAT(hit.normal, NearVec(c.normal, 1e-4f));
}

const float kCornerDrop = 5 - (1 + std::sqrt(0.25f - 0.18f));
const glm::vec3 kDown(0, -1, 0);
const glm::vec3 kForward(0, 0, 1);

// Near misses sit beside the hits: a 0.5 sphere passes a unit sphere at x 1.6 because the radii
// add up to 1.5, and needs 3.5 to touch it head on, so 3.4 is too short. A start inside the shape
// reports distance 0 with the nearest surface point and its outward normal.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeCastTest,
    ::testing::Values(
        CastCase{"RayOnSphere", Sphere(1), {0, 0, -5}, kForward, 0, 10, true, 4, {0, 0, -1}, {0, 0, -1}},
        CastCase{
            "SphereOnSphere", Sphere(1), {0, 0, -5}, kForward, 0.5f, 10, true, 3.5f, {0, 0, -1}, {0, 0, -1}},
        CastCase{"SpherePassesASphere", Sphere(1), {1.6f, 0, -5}, kForward, 0.5f, 10, false, 0, {}, {}},
        CastCase{"TooShort", Sphere(1), {0, 0, -5}, kForward, 0.5f, 3.4f, false, 0, {}, {}},
        CastCase{"StartingInside", Sphere(1), {0, 0, 0.5f}, kForward, 0, 10, true, 0, {0, 0, 1}, {0, 0, 1}},
        CastCase{"CapsuleSide",
                 Capsule(0.5f, 1, 1),
                 {-5, 0.5f, 0},
                 {1, 0, 0},
                 0,
                 10,
                 true,
                 4.5f,
                 {-0.5f, 0.5f, 0},
                 {-1, 0, 0}},
        CastCase{"CapsuleCap",
                 Capsule(0.5f, 1, 1),
                 {0.3f, 5, 0},
                 kDown,
                 0,
                 10,
                 true,
                 3.6f,
                 {0.3f, 1.4f, 0},
                 {0.6f, 0.8f, 0}},
        CastCase{"CapsuleAlongX",
                 Capsule(0.5f, 1, 0),
                 {5, 0, 0},
                 {-1, 0, 0},
                 0.25f,
                 10,
                 true,
                 3.25f,
                 {1.5f, 0, 0},
                 {1, 0, 0}},
        CastCase{"CapsuleMissedPastItsEnd",
                 Capsule(0.5f, 1, 1),
                 {-5, 1.6f, 0.3f},
                 {1, 0, 0},
                 0,
                 10,
                 false,
                 0,
                 {},
                 {}},
        CastCase{"RayOnBox", Cube({1, 1, 1}), {0, 0, -5}, kForward, 0, 10, true, 4, {0, 0, -1}, {0, 0, -1}},
        CastCase{"SphereOnBoxFace",
                 Cube({1, 2, 1}),
                 {0.9f, 1.9f, -5},
                 kForward,
                 0.5f,
                 10,
                 true,
                 3.5f,
                 {0.9f, 1.9f, -1},
                 {0, 0, -1}},
        CastCase{"SphereOnBoxEdge",
                 Cube({1, 1, 1}),
                 {1.3f, 5, 0},
                 kDown,
                 0.5f,
                 10,
                 true,
                 3.6f,
                 {1, 1, 0},
                 {0.6f, 0.8f, 0}},
        CastCase{"SphereOnBoxCorner",
                 Cube({1, 1, 1}),
                 {1.3f, 5, 1.3f},
                 kDown,
                 0.5f,
                 10,
                 true,
                 kCornerDrop,
                 {1, 1, 1},
                 glm::normalize(glm::vec3(0.3f, 1 + std::sqrt(0.07f) - 1, 0.3f))},
        CastCase{"SpherePastTheRoundedCorner",
                 Cube({1, 1, 1}),
                 {1.4f, 5, 1.4f},
                 kDown,
                 0.5f,
                 10,
                 false,
                 0,
                 {},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeOverlapTest, TellsInsideFromTouching) {
    EXPECT_TRUE(OverlapsShape(Cube({1, 1, 1}), {0.5f, 0, 0}, 0, 1e-4f));
    EXPECT_FALSE(OverlapsShape(Cube({1, 1, 1}), {1, 0, 0}, 0, 1e-4f)) << "on the surface";
    // The edge is sqrt(0.09 + 0.09), about 0.42, away, within the radius of 0.5. At 1.4 it is
    // about 0.57 away, although a box merely grown by 0.5 would still contain that centre.
    EXPECT_TRUE(OverlapsShape(Cube({1, 1, 1}), {1.3f, 1.3f, 0}, 0.5f, 1e-4f));
    EXPECT_FALSE(OverlapsShape(Cube({1, 1, 1}), {1.4f, 1.4f, 0}, 0.5f, 1e-4f)) << "beyond the rounded edge";
    // The segment ends at z 1, so this point is about 0.45 from it and inside the cap; at z 1.4
    // the distance grows to about 0.57.
    EXPECT_TRUE(OverlapsShape(Capsule(0.5f, 1, 2), {0, 0.4f, 1.2f}, 0, 1e-4f));
    EXPECT_FALSE(OverlapsShape(Capsule(0.5f, 1, 2), {0, 0.4f, 1.4f}, 0, 1e-4f));
    EXPECT_TRUE(OverlapsShape(Sphere(1), {0, 1.2f, 0}, 0.25f, 1e-4f));
}

}  // namespace
}  // namespace engine::physics::detail
