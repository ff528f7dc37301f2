/*
 * Tests the geometry of the view cone without a scene or a physics world. A fake ray caster takes
 * the obstacle's distance as a function of yaw, so a test can end a wall at an exact angle and
 * count the rays spent on finding that edge. Tracing yields outline points in world space, which
 * the mesh builder then moves into the cone's own space. The range and target checks need no rays
 * and are tested with plain positions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/lineofsight/ViewCone.h"

namespace qf {
namespace {

MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-4f; }

// A stand-in for the physics: answers each ray from a function of its yaw and counts them.
class FakeRays {
  public:
    // Distance of the obstacle along a yaw; negative for none.
    using Obstacle = std::function<float(float yaw)>;

    FakeRays(glm::vec3 origin, float reach, Obstacle obstacle)
        : _origin(origin), _reach(reach), _obstacle(std::move(obstacle)) {}

    // An obstacle exactly at the reach still counts as a hit. A miss returns the point at the end
    // of the reach, so an open ray contributes to the outline too.
    ViewCastInfo operator()(float yaw) {
        ++casts;
        const glm::vec3 direction = ViewCone::DirectionOfYaw(yaw);
        const float distance = _obstacle(yaw);
        if (distance >= 0 && distance <= _reach)
            return ViewCastInfo(true, _origin + direction * distance, distance, yaw);
        return ViewCastInfo(false, _origin + direction * _reach, _reach, yaw);
    }

    // Counts every call, including those a test makes itself. The tally is right only if the
    // tracer takes the caster by reference, since a copy would count for itself.
    int casts = 0;

  private:
    glm::vec3 _origin;
    float _reach;
    Obstacle _obstacle;
};

// The tie rule shows at 10 x 0.25 = 2.5, which gives 2 where rounding halves up would give 3. Zero
// and negative results come back as they are, so the lower limit is left to the caller.
TEST(ViewConeStepCountTest, RoundsToTheNearestStepWithHalvesToEven) {
    struct Case {
        float angle;
        float resolution;
        int steps;
    };
    const Case cases[] = {
        {45, 0.3f, 14},                   // the defaults: 13.5
        {6, 0.25f, 2},                    // 1.5
        {10, 0.25f, 2},                   // 2.5
        {14, 0.25f, 4},                   // 3.5
        {2, 0.25f, 0},                    // 0.5: no cone to draw
        {1, 0.3f, 0},                     // 0.3
        {90, 1.0f, 90}, {-10, 0.3f, -3},  // -3
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ViewCone::StepCount(c.angle, c.resolution), c.steps) << c.angle << " x " << c.resolution;
    }
}

TEST(ViewConeAngleTest, YawsTurnClockwiseFromForward) {
    EXPECT_THAT(ViewCone::DirectionOfYaw(0), Near(glm::vec3(0, 0, 1)));
    EXPECT_THAT(ViewCone::DirectionOfYaw(90), Near(glm::vec3(1, 0, 0)));
    EXPECT_THAT(ViewCone::DirectionOfYaw(-90), Near(glm::vec3(-1, 0, 0)));

    EXPECT_NEAR(ViewCone::YawOf(engine::scene::EulerDegrees({0, 30, 0})), 30.0f, 1e-4f);
    // Yaws are reported from 0 upwards, so -90 comes back as 270. Code that compares two headings
    // has to allow for that wrap.
    EXPECT_NEAR(ViewCone::YawOf(engine::scene::EulerDegrees({0, -90, 0})), 270.0f, 1e-3f);
    // A pitched or rolled cone keeps its heading.
    EXPECT_NEAR(ViewCone::YawOf(engine::scene::EulerDegrees({20, 30, 15})), 30.0f, 1e-3f);

    // Scaling by 3 makes the quaternion non-unit; the yaw part must come back with length 1 and
    // with nothing in x and z.
    const glm::quat yaw = ViewCone::YawPart(engine::scene::EulerDegrees({0, 75, 0}) * 3.0f);
    EXPECT_NEAR(ViewCone::YawOf(yaw), 75.0f, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec4(yaw.x, yaw.y, yaw.z, yaw.w)), 1.0f, 1e-5f);
    EXPECT_EQ(yaw.x, 0.0f);
    EXPECT_EQ(yaw.z, 0.0f);
}

TEST(ViewConeOutlineTest, WithoutObstaclesTheDefaultsCastFifteenRaysAndBuildFourteenTriangles) {
    const ViewConeShape shape;
    const glm::vec3 origin(1, 0.5f, -2);
    FakeRays rays(origin, shape.ViewRadius, [](float) { return -1.0f; });
    std::vector<glm::vec3> points;
    const int steps = ViewCone::StepCount(shape.ViewAngle, shape.MeshResolution);

    ViewCone::TraceOutline(0.0f, shape, steps, rays, points);

    EXPECT_EQ(rays.casts, 15);
    ASSERT_EQ(points.size(), 15u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(glm::length(points[i] - origin), 5.0f, 1e-4f);
        EXPECT_THAT(points[i], Near(origin + ViewCone::DirectionOfYaw(-22.5f + 45.0f / 14 * i) * 5.0f)) << i;
    }

    engine::render::Mesh mesh;
    // Moving the world by -origin puts the ray origin at local zero, so both offsets can stay zero
    // here.
    const glm::mat4 worldToLocal = glm::translate(glm::mat4(1.0f), -origin);
    ViewCone::BuildFanMesh(points, worldToLocal, glm::vec3(0), glm::vec3(0), mesh);
    EXPECT_EQ(mesh.Vertices().size(), 16u);
    EXPECT_EQ(mesh.Indices().size(), 14u * 3);
    // Every triangle starts at the apex, vertex 0, and joins two neighbouring outline points, so
    // 15 points give 14 triangles.
    EXPECT_THAT(std::vector<std::uint32_t>(mesh.Indices().begin(), mesh.Indices().begin() + 6),
                ::testing::ElementsAre(0, 1, 2, 0, 2, 3));
    for (const auto& vertex : mesh.Vertices()) EXPECT_THAT(vertex.Normal, Near(glm::vec3(0, 1, 0)));
}

TEST(ViewConeOutlineTest, AWallEndingBetweenTwoRaysAddsTwoRefinedPointsBeforeTheOpenRay) {
    const ViewConeShape shape;
    const float stepAngle = 45.0f / 14;
    // The wall ends 0.4 of the way from the first ray to the second, at yaw -21.21, so the first
    // ray hits and the second is open.
    const float wallEnd = -22.5f + stepAngle * 0.4f;
    FakeRays rays(glm::vec3(0), shape.ViewRadius,
                  [wallEnd](float yaw) { return yaw < wallEnd ? 2.0f : -1.0f; });
    std::vector<glm::vec3> points;

    ViewCone::TraceOutline(0.0f, shape, 14, rays, points);

    // The extra four casts are the bisection. As fractions of the step it probes 0.5 (open), 0.25
    // (hit), 0.375 (hit) and 0.4375 (open), which leaves 0.375 and 0.4375 as the two refined
    // points around 0.4.
    EXPECT_EQ(rays.casts, 15 + 4);
    ASSERT_EQ(points.size(), 17u);
    EXPECT_NEAR(glm::length(points[0]), 2.0f, 1e-4f);
    // The hit side's last probe, then the open side's, then the second ray itself.
    EXPECT_NEAR(glm::length(points[1]), 2.0f, 1e-4f);
    EXPECT_NEAR(glm::length(points[2]), 5.0f, 1e-4f);
    // Inverse of DirectionOfYaw: x comes first in atan2 because yaw is measured from +z towards
    // +x.
    const auto yawOf = [](const glm::vec3& point) {
        return std::atan2(point.x, point.z) / ViewCone::kDegreesToRadians;
    };
    EXPECT_LT(yawOf(points[1]), wallEnd);
    EXPECT_GT(yawOf(points[2]), wallEnd);
    EXPECT_LT(yawOf(points[2]), -22.5f + stepAngle);
    EXPECT_THAT(points[3], Near(ViewCone::DirectionOfYaw(-22.5f + stepAngle) * 5.0f));
}

TEST(ViewConeOutlineTest, NeighboursHittingAtSimilarDistancesNeedNoRefinement) {
    const ViewConeShape shape;
    // A wall across the whole opening, slightly slanted: neighbours differ by far less than 0.5.
    FakeRays rays(glm::vec3(0), shape.ViewRadius, [](float yaw) { return 3.0f + yaw * 0.01f; });
    std::vector<glm::vec3> points;
    // Around a heading of 90 the yaws run from 67.5 to 112.5 and the distances from 3.675 to
    // 4.125, about 0.03 from one ray to the next. All are within the reach, so nothing calls for a
    // bisection.
    ViewCone::TraceOutline(90.0f, shape, 14, rays, points);
    EXPECT_EQ(rays.casts, 15);
    EXPECT_EQ(points.size(), 15u);
}

TEST(ViewConeEdgeTest, EveryProbeIsComparedWithTheFirstRayNotWithTheLastProbe) {
    // A wall sloping away, ending at yaw 8: each probe is near the last one but drifts from `min`.
    FakeRays rays(glm::vec3(0), 10.0f, [](float yaw) { return yaw < 8 ? 2.0f + 0.125f * yaw : -1.0f; });
    const ViewCastInfo min = rays(0);
    const ViewCastInfo max = rays(8);

    // The probe at 4 is exactly 0.5 farther than the first ray and still counts as the same
    // surface, so the threshold is inclusive.
    const ViewCastEdgeInfo edge = ViewCone::FindEdge(min, max, 4, 0.5f, rays);

    // Probes at 4 (2.5: within 0.5 of min), 6 (2.75), 5 (2.625), 4.5 (2.5625).
    EXPECT_THAT(edge.PointA, Near(rays(4).Point));
    // Measured from the accepted probe at 4, the one at 6 would differ by only 0.25 and move the
    // near side on. Measured from the first ray it differs by 0.75 and becomes the far side, which
    // keeps the edge between 4 and 4.5.
    EXPECT_THAT(edge.PointB, Near(rays(4.5f).Point));
}

TEST(ViewConeEdgeTest, ASideTheBisectionNeverReachesStaysZero) {
    FakeRays rays(glm::vec3(0), 5.0f, [](float yaw) { return yaw < 0.01f ? 2.0f : -1.0f; });
    // The probes at 5, 2.5, 1.25 and 0.625 are all open, so only the far side is ever moved. A
    // zero point therefore means that no probe landed on that side.
    const ViewCastEdgeInfo edge = ViewCone::FindEdge(rays(0), rays(10), 4, 0.5f, rays);
    EXPECT_EQ(edge.PointA, glm::vec3(0));
    EXPECT_THAT(edge.PointB, Near(ViewCone::DirectionOfYaw(0.625f) * 5.0f));
}

TEST(ViewConeRangeTest, ReachAndOpeningAreMeasuredFlatFromTheCone) {
    struct Case {
        std::string name;
        glm::vec3 conePosition;
        float coneYaw;
        glm::vec3 target;
        bool inRange;
    };
    const auto at = [](float yaw, float distance) { return ViewCone::DirectionOfYaw(yaw) * distance; };
    // Targets on the limits must be inside although rounding may put them a hair beyond; 5.01 and
    // 22.6 degrees show how little slack is allowed. A target straight above the cone has no flat
    // direction to measure an angle from and counts as in range.
    const Case cases[] = {
        {"exactly at the reach", glm::vec3(0), 0, glm::vec3(0, 0, 5), true},
        {"on the rim off axis", glm::vec3(0), 0, at(10, 5), true},
        {"a little beyond the reach", glm::vec3(0), 0, glm::vec3(0, 0, 5.01f), false},
        {"exactly on the edge of the opening", glm::vec3(0), 0, at(22.5f, 3), true},
        {"on the other edge", glm::vec3(0), 0, at(-22.5f, 3), true},
        {"just outside the opening", glm::vec3(0), 0, at(22.6f, 3), false},
        {"behind", glm::vec3(0), 0, glm::vec3(0, 0, -1), false},
        {"height does not count", glm::vec3(0), 0, glm::vec3(0, 40, 4), true},
        {"on the cone itself", glm::vec3(2, 0, 2), 0, glm::vec3(2, 3, 2), true},
        {"turned cone, ahead", glm::vec3(1, 0, 1), 90, glm::vec3(4, 0, 1.5f), true},
        {"turned cone, its old forward", glm::vec3(1, 0, 1), 90, glm::vec3(1, 0, 4), false},
    };
    for (const Case& c : cases) {
        const glm::vec3 forward = ViewCone::DirectionOfYaw(c.coneYaw);
        // The opening is the full angle, so 45 allows 22.5 degrees to either side of the forward
        // direction.
        EXPECT_EQ(ViewCone::IsInRange(c.conePosition, forward, c.target, 5.0f, 45.0f), c.inRange) << c.name;
    }
}

TEST(ViewConeTargetTest, SamplesTheNearSideThenBothFlanksAtTheHeightOfTheRayOrigin) {
    std::array<glm::vec3, 3> samples;
    // The returned point is the target moved to the height of the ray origin. The near sample is
    // pulled 0.33 towards the origin, 4 - 0.33 = 3.67, and the flanks are shifted sideways by the
    // same radius.
    const glm::vec3 lifted =
        ViewCone::TargetSamplePoints(glm::vec3(0, 1, 0), glm::vec3(0, 0, 4), 0.33f, samples);
    EXPECT_THAT(lifted, Near(glm::vec3(0, 1, 4)));
    EXPECT_THAT(samples[0], Near(glm::vec3(0, 1, 3.67f)));
    EXPECT_THAT(samples[1], Near(glm::vec3(-0.33f, 1, 4)));
    EXPECT_THAT(samples[2], Near(glm::vec3(0.33f, 1, 4)));

    // Directly above the origin there is no direction to the target; the samples stay finite.
    ViewCone::TargetSamplePoints(glm::vec3(3, 1, 3), glm::vec3(3, 5, 3), 0.33f, samples);
    // Normalising a zero direction would give NaN, which fails this comparison. Each sample must
    // still lie one radius from the lifted target, which here coincides with the origin.
    for (const glm::vec3& sample : samples)
        EXPECT_NEAR(glm::length(sample - glm::vec3(3, 1, 3)), 0.33f, 1e-5f);
}

TEST(ViewConeMeshTest, OutlinePointsLandInTheConesLocalSpaceWithTheOffsets) {
    const glm::vec3 position(2, 0, 3);
    const glm::quat rotation = engine::scene::EulerDegrees({0, 90, 0});
    // Rotation is applied before translation, so inverting the product takes world points back
    // into the cone's space.
    const glm::mat4 localToWorld = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    const glm::vec3 originOffset(0, 1, 0);
    const glm::vec3 meshOffset(0, 0.05f, 0);
    const glm::vec3 origin = position + originOffset;
    const std::vector<glm::vec3> points = {origin + ViewCone::DirectionOfYaw(80) * 5.0f,
                                           origin + ViewCone::DirectionOfYaw(90) * 5.0f,
                                           origin + ViewCone::DirectionOfYaw(100) * 2.0f};

    engine::render::Mesh mesh;
    // The cone is turned by 90, so world yaws 80, 90 and 100 become -10, 0 and 10 in the mesh. The
    // origin offset is taken off and the mesh offset added, which brings y from 1 to 0.05.
    ViewCone::BuildFanMesh(points, glm::inverse(localToWorld), originOffset, meshOffset, mesh);

    ASSERT_EQ(mesh.Vertices().size(), 4u);
    EXPECT_THAT(mesh.Vertices()[0].Position, Near(meshOffset));
    EXPECT_THAT(mesh.Vertices()[1].Position, Near(ViewCone::DirectionOfYaw(-10) * 5.0f + meshOffset));
    EXPECT_THAT(mesh.Vertices()[2].Position, Near(glm::vec3(0, 0.05f, 5)));
    EXPECT_THAT(mesh.Vertices()[3].Position, Near(ViewCone::DirectionOfYaw(10) * 2.0f + meshOffset));
    EXPECT_EQ(mesh.Indices().size(), 6u);

    // A single outline point leaves nothing to fill.
    ViewCone::BuildFanMesh(std::span(points).first(1), glm::mat4(1.0f), originOffset, meshOffset, mesh);
    // The apex and the one point remain. The mesh is reused from above, so this also shows that a
    // rebuild replaces the old vertices and indices and does not append to them.
    EXPECT_EQ(mesh.Vertices().size(), 2u);
    EXPECT_TRUE(mesh.Indices().empty());
}

}  // namespace
}  // namespace qf
