/*
 * Checks the generated shapes, their lookup by kind and the fan that is rewritten in place. One
 * parameterised test builds each shape and verifies its counts, bounds, normals and winding
 * against a table row. Further tests cover names, sharing and rejected arguments. The FillFan
 * tests write into a mesh the caller owns, which lets a fan that changes each frame keep its
 * arrays.
 */
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace engine::render {
namespace {

// One table row: how to build the shape and what to expect of it. closedConvex turns on the check
// that faces point away from the origin, which makes sense just for a solid that encloses the
// origin. centred is switched off for the fan, whose bounds reach from 0 to 2 along Z.
struct PrimitiveCase {
    const char* name;
    std::function<Mesh()> make;
    std::size_t vertices;
    std::size_t indices;
    glm::vec3 extent;  // size of the bounding box
    bool closedConvex;
    bool centred = true;
};

class PrimitivesTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitivesTest, HasTheExpectedShape) {
    const auto& param = GetParam();
    const Mesh mesh = param.make();
    const auto vertices = mesh.Vertices();
    const auto indices = mesh.Indices();
    EXPECT_EQ(vertices.size(), param.vertices);
    EXPECT_EQ(indices.size(), param.indices);

    glm::vec3 low(std::numeric_limits<float>::max());
    // lowest() is the most negative float, whereas min() would be the smallest positive one and
    // break the maximum for negative coordinates.
    glm::vec3 high(std::numeric_limits<float>::lowest());
    for (const auto& vertex : vertices) {
        low = glm::min(low, vertex.Position);
        high = glm::max(high, vertex.Position);
        EXPECT_NEAR(glm::length(vertex.Normal), 1.0f, 1e-4f);
        EXPECT_GE(vertex.Uv.x, -1e-5f);
        EXPECT_LE(vertex.Uv.x, 1 + 1e-5f);
    }
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(high[axis] - low[axis], param.extent[axis], 1e-4f) << axis;
    if (param.centred) {
        // Bounds centred on the origin have opposite ends that cancel out.
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(high[axis] + low[axis], 0.0f, 1e-4f) << axis;
    }

    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const auto& a = vertices[indices[i]];
        const auto& b = vertices[indices[i + 1]];
        const auto& c = vertices[indices[i + 2]];
        // The length of the cross product is twice the triangle's area, so it drops to zero where
        // two corners coincide, as they would if a pole row were built from full quads.
        const glm::vec3 face = glm::cross(b.Position - a.Position, c.Position - a.Position);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
        // The winding agrees with the normals, so culling keeps the outside.
        EXPECT_GT(glm::dot(face, a.Normal + b.Normal + c.Normal), 0.0f) << "triangle " << i / 3;
        if (param.closedConvex) {
            // With the origin inside a convex solid, the vector to a face's centre points
            // outwards, so its dot product with an outward face is not negative. The small
            // tolerance absorbs rounding.
            const glm::vec3 centre = (a.Position + b.Position + c.Position) / 3.0f;
            EXPECT_GE(glm::dot(face, centre), -1e-6f) << "triangle " << i / 3 << " faces inwards";
        }
    }
}

// The counts follow from the grids. A box has 6 faces of 4 vertices and 2 triangles, giving 24 and
// 36. The plane has 11 × 11 vertices and 10 × 10 × 2 × 3 = 600 indices. The fan of 16 segments has
// 17 arc points and a centre, so 18 vertices and 48 indices. The last argument turns each row's
// name into the test name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitivesTest,
    ::testing::Values(
        PrimitiveCase{"Box", [] { return Primitives::Box(); }, 24, 36, {1, 1, 1}, true},
        PrimitiveCase{"FlatBox",
                      [] {
                          return Primitives::Box({4, 0.5f, 2});
                      },
                      24,
                      36,
                      {4, 0.5f, 2},
                      true},
        // 17 rings of 25; the pole rows need one triangle per slice, the other 14 rows two.
        PrimitiveCase{
            "Sphere", [] { return Primitives::Sphere(); }, 425, (14 * 2 + 2) * 24 * 3, {1, 1, 1}, true},
        // The equator ring is doubled: 18 rings and one more row of quads for the straight part.
        PrimitiveCase{
            "Capsule", [] { return Primitives::Capsule(); }, 450, (15 * 2 + 2) * 24 * 3, {1, 2, 1}, true},
        PrimitiveCase{"Cylinder", [] { return Primitives::Cylinder(); }, 100, 288, {1, 2, 1}, true},
        PrimitiveCase{"Cone", [] { return Primitives::Cone(); }, 75, 144, {1, 1, 1}, true},
        PrimitiveCase{"Plane", [] { return Primitives::Plane(); }, 121, 600, {10, 0, 10}, false},
        PrimitiveCase{"Quad", [] { return Primitives::Make(PrimitiveKind::Quad); }, 4, 6, {1, 0, 1}, false},
        PrimitiveCase{"Fan", [] { return Primitives::Fan(2, 180, 16); }, 18, 48, {4, 0, 2}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveKindTest, NamesRoundTrip) {
    for (auto kind :
         {PrimitiveKind::Box, PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder,
          PrimitiveKind::Cone, PrimitiveKind::Plane, PrimitiveKind::Quad, PrimitiveKind::Fan}) {
        EXPECT_EQ(ParsePrimitiveKind(ToString(kind)), kind);
        EXPECT_FALSE(Primitives::Make(kind).Indices().empty());
    }
    // Parsing is case-sensitive, and text that names no kind gives an empty result, not a default
    // shape.
    EXPECT_FALSE(ParsePrimitiveKind("box"));
    EXPECT_FALSE(ParsePrimitiveKind(""));
}

TEST(PrimitiveKindTest, SharedMeshesAreBuiltOnce) {
    const auto first = Primitives::Shared(PrimitiveKind::Capsule);
    EXPECT_EQ(first, Primitives::Shared(PrimitiveKind::Capsule));
    EXPECT_NE(first, Primitives::Shared(PrimitiveKind::Box));
}

TEST(PrimitiveKindTest, RejectsTooFewSegments) {
    EXPECT_THROW(Primitives::Sphere(0.5f, 2, 8), std::invalid_argument);
    EXPECT_THROW(Primitives::Capsule(0.5f, 2, 8, 7), std::invalid_argument);
    // Zero subdivisions would leave no triangles, so the plane and the fan below throw.
    EXPECT_THROW(Primitives::Plane(1, 1, 0), std::invalid_argument);
    EXPECT_THROW(Primitives::Fan(1, 90, 0), std::invalid_argument);
}

TEST(FillFanTest, SightConeOfFifteenRaysHasSixteenVerticesAndFourteenTriangles) {
    std::vector<glm::vec3> outer;
    for (int i = 0; i < 15; ++i) {
        // Dividing by 14 puts a ray on both edges, from -22.5 to 22.5 degrees. 15 rays leave 14
        // spaces between them, hence 14 triangles, and the centre makes 16 vertices.
        const float angle = glm::radians(-22.5f + 45.0f * static_cast<float>(i) / 14);
        outer.push_back({std::sin(angle) * 5, 0.5f, std::cos(angle) * 5});
    }
    Mesh mesh;
    Primitives::FillFan(mesh, {0, 0.5f, 0}, outer);
    EXPECT_EQ(mesh.Vertices().size(), 16u);
    EXPECT_EQ(mesh.Indices().size(), 14u * 3);
    EXPECT_EQ(mesh.Vertices()[0].Position, glm::vec3(0, 0.5f, 0));
    // Starts at 1 because vertex 0 is the centre of the fan.
    for (std::size_t i = 1; i < mesh.Vertices().size(); ++i) {
        EXPECT_NEAR(glm::length(mesh.Vertices()[i].Position - glm::vec3(0, 0.5f, 0)), 5.0f, 1e-4f);
    }
}

TEST(FillFanTest, RewritingEveryFrameReusesTheArrays) {
    Mesh mesh;
    mesh.SetDynamic(true);
    // 15 is the largest count used here; the loop stays between 13 and 15, so the arrays from this
    // first fill are big enough throughout.
    std::vector<glm::vec3> outer(15, glm::vec3(0, 0, 1));
    Primitives::FillFan(mesh, {}, outer);
    const auto* vertices = mesh.Vertices().data();
    const auto* indices = mesh.Indices().data();
    auto version = mesh.Version();
    for (int frame = 0; frame < 50; ++frame) {
        // Edges resolved this frame may drop a ray or two.
        outer.resize(static_cast<std::size_t>(13 + frame % 3), glm::vec3(static_cast<float>(frame), 0, 1));
        Primitives::FillFan(mesh, {}, outer);
        ASSERT_EQ(mesh.Vertices().data(), vertices);
        ASSERT_EQ(mesh.Indices().data(), indices);
        // The version must rise even when the arrays stay at the same address, as the pointer
        // alone does not show that the contents changed.
        ASSERT_GT(mesh.Version(), version);
        version = mesh.Version();
    }
}

TEST(FillFanTest, FewerThanTwoPointsLeavesTheMeshEmpty) {
    // Starts from a filled mesh, so the test fails if FillFan just returns early and keeps the old
    // triangles.
    Mesh mesh = Primitives::Fan();
    const std::vector<glm::vec3> one{{0, 0, 1}};
    Primitives::FillFan(mesh, {}, one);
    EXPECT_TRUE(mesh.Vertices().empty());
    EXPECT_TRUE(mesh.Indices().empty());
}

}  // namespace
}  // namespace engine::render
