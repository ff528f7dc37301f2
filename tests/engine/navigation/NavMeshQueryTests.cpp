/*
 * Checks navigation queries and mesh building against small levels made of boxes. The fixture
 * builds the mesh of TestLevel once per suite and gives each test a fresh query over it. Single
 * FindPath calls run from a table of rows, while the route around the wall, the reuse of a path
 * object, the search extents and a query without a mesh have tests of their own. The build tests
 * then call NavMesh::Build directly and look at its error text or at which box faces became
 * walkable, and the last test checks the triangles that AddBox produces.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshQuery.h"
#include "tests/engine/navigation/NavigationTestLevel.h"

namespace engine::navigation {
namespace {

using testing::kFloorEdge;
using testing::kWallGapStartZ;
using testing::TestLevel;

// Detour's corners carry the detail mesh's height, a cell height or so off the authored floor.
constexpr float kHeightTolerance = 0.2f;

// Compares x and z and ignores y, because a corner's height is off by up to a cell or so and is
// checked apart from this with kHeightTolerance.
bool NearHorizontally(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z)) <= tolerance;
}

class NavMeshQueryTest : public ::testing::Test {
  protected:
    // Runs once before the first test of each suite, so the tests of a suite share one mesh, which
    // they can do because they hold it as const. PathTableTest inherits this and, being a suite of
    // its own, builds the mesh again. If the build fails, the assertion returns before the
    // assignment and mesh stays null.
    static void SetUpTestSuite() {
        NavMeshBuildResult built = NavMesh::Build(TestLevel());
        ASSERT_TRUE(built.mesh) << built.error;
        mesh = built.mesh;
    }
    static void TearDownTestSuite() { mesh.reset(); }

    static inline std::shared_ptr<const NavMesh> mesh;
    // Made anew for each test, after the suite's mesh exists, so search extents changed in one
    // test do not carry over to the next.
    NavMeshQuery query{mesh};
    NavPath path;
};

struct PathCase {
    const char* label;
    glm::vec3 start;
    glm::vec3 end;
    // Empty: a path is expected.
    const char* error;
    bool partial;
    // Where the path should begin and end once the query has snapped the request onto the mesh. An
    // unset value skips that check.
    std::optional<glm::vec3> first;
    std::optional<glm::vec3> last;
    float tolerance;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.label; }

// The mesh ends about an agent radius (rounded up to whole cells) inside a floor's edge.
constexpr float kInset = 0.7f;
// Covers the rounding to whole cells: with the floor's edge at 10, a path cut off at the edge may
// end between 9.05 and 9.55.
constexpr float kInsetTolerance = 0.25f;

class PathTableTest : public NavMeshQueryTest, public ::testing::WithParamInterface<PathCase> {};

// A row that names an error ends after the refusal checks, so its points and tolerance are not
// read. The remaining rows need a path whose partial flag matches exactly and whose ends lie near
// the expected points.
TEST_P(PathTableTest, AnswersAsExpected) {
    const PathCase& c = GetParam();
    const bool found = query.FindPath(c.start, c.end, path);
    if (*c.error) {
        EXPECT_FALSE(found);
        EXPECT_EQ(path.error, c.error);
        EXPECT_TRUE(path.points.empty());
        return;
    }
    ASSERT_TRUE(found) << path.error;
    EXPECT_FALSE(path.HasError());
    EXPECT_EQ(path.partial, c.partial);
    ASSERT_FALSE(path.points.empty());
    // The tops of the floor and of the island are both at y = 0, so one height fits the rows on
    // either of them.
    for (const glm::vec3& point : path.points) EXPECT_NEAR(point.y, 0.0f, kHeightTolerance);
    if (c.first) {
        EXPECT_TRUE(NearHorizontally(path.points.front(), *c.first, c.tolerance))
            << "first " << path.points.front().x << ", " << path.points.front().z;
    }
    if (c.last) {
        EXPECT_TRUE(NearHorizontally(path.points.back(), *c.last, c.tolerance))
            << "last " << path.points.back().x << ", " << path.points.back().z;
    }
}

// Builds a row that expects a path. The default tolerance suits ends that already lie on the mesh;
// rows that snap to an edge pass kInsetTolerance. StartBesideTheMeshSnapsOn, for example, asks
// from x = -10.8 and expects the path to begin near -10 + 0.7 = -9.3.
PathCase Found(const char* label, glm::vec3 start, glm::vec3 end, bool partial, glm::vec3 first,
               glm::vec3 last, float tolerance = 0.05f) {
    return PathCase{label, start, end, "", partial, first, last, tolerance};
}

// Builds a row that expects a refusal. The unset ends and the zero tolerance are placeholders, as
// the test returns before it would use them.
PathCase Refused(const char* label, glm::vec3 start, glm::vec3 end, const char* error) {
    return PathCase{label, start, end, error, false, std::nullopt, std::nullopt, 0};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PathTableTest, ::testing::Values(
    Found("OpenFloor", {-5, 0, -8}, {-5, 0, 5}, false, {-5, 0, -8}, {-5, 0, 5}),
    Found("SamePoint", {-5, 0, 0}, {-5, 0, 0}, false, {-5, 0, 0}, {-5, 0, 0}),
    Found("StartAboveTheFloorSnapsDown", {-5, 1.5f, 0}, {-3, 0, 0}, false, {-5, 0, 0}, {-3, 0, 0}),
    Found("StartBesideTheMeshSnapsOn", {-kFloorEdge - 0.8f, 0, 3}, {-5, 0, 3}, false,
          {-kFloorEdge + kInset, 0, 3}, {-5, 0, 3}, kInsetTolerance),
    Found("EndOnTheIslandIsPartial", {5, 0, 0}, {15, 0, 0}, true, {5, 0, 0}, {kFloorEdge - kInset, 0, 0},
          kInsetTolerance),
    Found("IslandToFloorIsPartial", {15, 0, 0}, {5, 0, 0}, true, {15, 0, 0}, {13 + kInset, 0, 0}, kInsetTolerance),
    Refused("StartFarFromTheMesh", {50, 0, 50}, {5, 0, 0}, NavMeshQuery::kNoPolygonNearStart),
    Refused("StartHighAboveTheMesh", {-5, 10, 0}, {5, 0, 0}, NavMeshQuery::kNoPolygonNearStart),
    Refused("EndFarFromTheMesh", {5, 0, 0}, {-50, 0, 0}, NavMeshQuery::kNoPolygonNearEnd)),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

TEST_F(NavMeshQueryTest, APathAroundTheWallPassesThroughTheGapAndNeverThroughTheWall) {
    ASSERT_TRUE(query.FindPath({-5, 0, 0}, {5, 0, 0}, path)) << path.error;
    EXPECT_FALSE(path.partial);
    // The start, a corner on each side of the wall's end and the goal make four points; a straight
    // line through the wall would have two.
    ASSERT_GE(path.points.size(), 4u);
    EXPECT_TRUE(NearHorizontally(path.points.front(), {-5, 0, 0}, 0.05f));
    EXPECT_TRUE(NearHorizontally(path.points.back(), {5, 0, 0}, 0.05f));
    float length = 0;
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        const glm::vec3 a = path.points[i - 1];
        const glm::vec3 b = path.points[i];
        length += glm::length(b - a);
        // The ends lie on opposite sides of x = 0, so b.x - a.x cannot be zero in the division
        // below. From (-1, 7) to (1, 8) in x and z, the crossing is at 7 + 1 * 1 / 2 = 7.5, which
        // is beyond the wall's end at 6.
        if ((a.x < 0) != (b.x < 0)) {
            const float zAtWall = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
            EXPECT_GT(zAtWall, kWallGapStartZ) << "segment " << i << " crosses the wall";
        }
    }
    // Up to the gap and back down on each side: at least 2 x sqrt(5^2 + 6^2).
    EXPECT_GT(length, 2 * std::sqrt(25.0f + 36.0f));
}

// The answers are ordered so that each could leave something stale behind: a full path before a
// refusal, which must drop its points, then a partial path before a complete one, which must reset
// the flag. The last route stays on one side of the wall, so it is a straight line of two points.
TEST_F(NavMeshQueryTest, AReusedPathIsOverwrittenWholeByEachAnswer) {
    ASSERT_TRUE(query.FindPath({-5, 0, 0}, {5, 0, 0}, path));
    ASSERT_FALSE(query.FindPath({50, 0, 50}, {5, 0, 0}, path));
    EXPECT_TRUE(path.points.empty());
    ASSERT_TRUE(query.FindPath({5, 0, 0}, {15, 0, 0}, path));
    EXPECT_TRUE(path.partial);
    ASSERT_TRUE(query.FindPath({-5, 0, -8}, {-5, 0, 5}, path));
    EXPECT_FALSE(path.partial);
    EXPECT_FALSE(path.HasError());
    EXPECT_EQ(path.points.size(), 2u);
}

TEST_F(NavMeshQueryTest, NearestPointSnapsOntoTheMeshWithinTheSearchExtents) {
    const std::optional<glm::vec3> above = query.NearestPoint({2, 1, 3});
    ASSERT_TRUE(above);
    EXPECT_TRUE(NearHorizontally(*above, {2, 0, 3}, 0.01f));
    EXPECT_NEAR(above->y, 0.0f, kHeightTolerance);
    // This point is 30 m beyond the floor's edge in both x and z, out of reach of the default
    // extents. Widening them to 40 m below brings the floor within reach of the same point.
    EXPECT_FALSE(query.NearestPoint({40, 0, 40}));

    query.SetSearchExtents({40, 4, 40});
    EXPECT_TRUE(query.NearestPoint({40, 0, 40}));
}

TEST(NavMeshQueryWithoutMeshTest, EveryQueryAnswersThatThereIsNoMesh) {
    NavMeshQuery query;
    NavPath path;
    // Put in beforehand so that the empty list below shows the failed call cleared it.
    path.points.push_back({1, 2, 3});
    EXPECT_FALSE(query.FindPath({0, 0, 0}, {1, 0, 1}, path));
    EXPECT_EQ(path.error, NavMeshQuery::kNoNavMesh);
    EXPECT_TRUE(path.points.empty());
    EXPECT_FALSE(query.NearestPoint({0, 0, 0}));
}

struct BuildCase {
    const char* label;
    NavMeshGeometry geometry;
    NavMeshSettings settings;
    const char* errorFragment;
};

// Changes one setting through a pointer to member and leaves the others at their defaults, so a
// failing build can be traced to that value.
NavMeshSettings With(float NavMeshSettings::*member, float value) {
    NavMeshSettings settings;
    settings.*member = value;
    return settings;
}

NavMeshGeometry TinyBox() {
    NavMeshGeometry geometry;
    geometry.AddBox({0, 0, 0}, {0.3f, 0.3f, 0.3f});
    return geometry;
}

class BuildFailureTest : public ::testing::TestWithParam<BuildCase> {};

// Looks for a fragment of the message, so the wording around it may change without breaking the
// rows.
TEST_P(BuildFailureTest, GivesNoMeshAndSaysWhy) {
    const BuildCase& c = GetParam();
    NavMeshBuildResult built = NavMesh::Build(c.geometry, c.settings);
    EXPECT_FALSE(built.mesh);
    EXPECT_THAT(built.error, ::testing::HasSubstr(c.errorFragment));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildFailureTest,
    ::testing::Values(
        BuildCase{"NoGeometry", {}, {}, "No walkable surface"},
        // Its top is narrower than the agent, so erosion leaves nothing.
        BuildCase{"TooSmallToStandOn", TinyBox(), {}, "No walkable surface"},
        BuildCase{"ZeroCellSize", TestLevel(), With(&NavMeshSettings::cellSize, 0), "cell size"},
        BuildCase{"NegativeRadius", TestLevel(), With(&NavMeshSettings::agentRadius, -1), "radius"},
        BuildCase{"VerticalSlope", TestLevel(), With(&NavMeshSettings::agentMaxSlope, 90), "slope"},
        BuildCase{"HugeLevelForTheCells", TestLevel(), With(&NavMeshSettings::cellSize, 0.001f),
                  "too large"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NavMeshBuildTest, TopsOfTurnedAndMirroredBoxesAreWalkableButTheirSidesAndBottomsAreNot) {
    NavMeshGeometry geometry;
    // A centre at y = -0.1 and a height of 0.2 put the top at y = 0 and the bottom at -0.2. A turn
    // about the y axis leaves both heights as they are.
    geometry.AddBox({0, -0.1f, 0}, {6, 0.2f, 6}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    // Mirrored in x by its transform: the winding has to be flipped to keep the top on top.
    const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {20, 0, 0}), glm::vec3(-1, 1, 1));
    geometry.AddBox(mirrored, {0, -0.1f, 0}, {6, 0.2f, 6});
    NavMeshBuildResult built = NavMesh::Build(geometry);
    ASSERT_TRUE(built.mesh) << built.error;
    NavMeshQuery query(built.mesh);
    for (const glm::vec3 point : {glm::vec3(0, 0, 0), glm::vec3(20, 0, 0)}) {
        const std::optional<glm::vec3> onMesh = query.NearestPoint(point + glm::vec3(0, 0.5f, 0));
        ASSERT_TRUE(onMesh);
        EXPECT_NEAR(onMesh->y, 0.0f, kHeightTolerance);
        EXPECT_TRUE(NearHorizontally(*onMesh, point, 0.01f));
    }
    // Nothing walkable at the bottom faces (y = -0.2) other than the tops above them.
    query.SetSearchExtents({1, 0.1f, 1});
    // The bottom face at -0.2 is 0.05 from this point and within the vertical reach of 0.1, while
    // the top at 0 is 0.25 away and out of reach. A hit would therefore mean that the underside
    // had become walkable.
    EXPECT_FALSE(query.NearestPoint({0, -0.25f, 0}));
    EXPECT_EQ(built.mesh->Settings().agentRadius, NavMeshSettings{}.agentRadius);
    EXPECT_GT(built.mesh->PolygonCount(), 0);
}

TEST(NavMeshGeometryTest, ABoxAddsEightCornersAndTwelveOutwardTriangles) {
    NavMeshGeometry geometry;
    geometry.AddBox({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(geometry.VertexCount(), 8u);
    ASSERT_EQ(geometry.TriangleCount(), 12u);
    // A centre of (1, 2, 3) and a size of (2, 4, 6) reach half the size each way, from (0, 0, 0)
    // to (2, 4, 6).
    EXPECT_EQ(geometry.BoundsMin(), glm::vec3(0, 0, 0));
    EXPECT_EQ(geometry.BoundsMax(), glm::vec3(2, 4, 6));
    const auto& v = geometry.Vertices();
    const auto& t = geometry.Indices();
    const glm::vec3 center(1, 2, 3);
    for (std::size_t i = 0; i < t.size(); i += 3) {
        // Vertices are stored as a flat run of coordinates, three to a corner, so corner 2 starts
        // at element 6.
        auto at = [&](int index) { return glm::vec3(v[index * 3], v[index * 3 + 1], v[index * 3 + 2]); };
        const glm::vec3 a = at(t[i]), b = at(t[i + 1]), c = at(t[i + 2]);
        // The cross product gives the normal that follows from the winding. It has to point the
        // same way as the line from the box's centre to the triangle's middle; a flipped triangle
        // gives a negative product.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - center), 0) << "triangle " << i / 3;
    }
    geometry.Clear();
    EXPECT_TRUE(geometry.Empty());
    EXPECT_EQ(geometry.BoundsMax(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace engine::navigation
