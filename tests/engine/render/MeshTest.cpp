/*
 * Checks mesh data on the CPU side, and the growth rule for buffers. SetData validates the index
 * list and replaces the contents, while EditVertices changes them in place and is followed by
 * Apply. Each of these changes, like RecalculateNormals, raises the version, so a holder of a copy
 * can compare id and version to see that it is stale.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/GlRenderer.h"

namespace engine::render {
namespace {

// Lies flat in the XZ plane with zero normals. In the order 0, 1, 2 the cross product of the
// edges, Z × X, points to +Y.
const std::vector<Vertex> kTriangle = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0}}, {{0, 0, 1}, {0, 0, 0}, {0, 1}}, {{1, 0, 0}, {0, 0, 0}, {1, 0}}};

TEST(MeshTest, RejectsBrokenIndexLists) {
    struct Case {
        std::vector<std::uint32_t> indices;
        bool valid;
    };
    // An empty list is valid. Otherwise the count must be a multiple of three and each index must
    // be below the vertex count, so index 3 fails with three vertices.
    const Case cases[] = {
        {{}, true}, {{0, 1, 2}, true}, {{0, 1}, false}, {{0, 1, 2, 0}, false}, {{0, 1, 3}, false},
    };
    for (const auto& c : cases) {
        Mesh mesh;
        if (c.valid) {
            EXPECT_NO_THROW(mesh.SetData(kTriangle, c.indices)) << c.indices.size();
        } else {
            EXPECT_THROW(mesh.SetData(kTriangle, c.indices), std::invalid_argument) << c.indices.size();
        }
    }
}

TEST(MeshTest, EveryChangeBumpsTheVersionAndIdsDiffer) {
    Mesh mesh;
    const Mesh other;
    EXPECT_NE(mesh.Id(), other.Id());
    auto version = mesh.Version();
    const std::vector<std::uint32_t> indices{0, 1, 2};
    mesh.SetData(kTriangle, indices);
    EXPECT_GT(mesh.Version(), version);
    version = mesh.Version();
    mesh.EditVertices()[0].Position.y = 1;
    mesh.Apply();
    EXPECT_GT(mesh.Version(), version);
    version = mesh.Version();
    mesh.RecalculateNormals();
    EXPECT_GT(mesh.Version(), version);
}

TEST(MeshTest, RecalculatedNormalsFollowTheWinding) {
    Mesh mesh;
    const std::vector<std::uint32_t> up{0, 1, 2};
    mesh.SetData(kTriangle, up);
    mesh.RecalculateNormals();
    for (const auto& vertex : mesh.Vertices()) EXPECT_EQ(vertex.Normal, glm::vec3(0, 1, 0));
    // Swapping two indices reverses the winding and so flips the normal.
    const std::vector<std::uint32_t> down{0, 2, 1};
    mesh.SetData(kTriangle, down);
    mesh.RecalculateNormals();
    for (const auto& vertex : mesh.Vertices()) EXPECT_EQ(vertex.Normal, glm::vec3(0, -1, 0));
}

TEST(MeshTest, SetDataOfASteadySizeKeepsItsStorage) {
    Mesh mesh;
    std::vector<Vertex> vertices(64, kTriangle[0]);
    std::vector<std::uint32_t> indices(96, 0);
    mesh.SetData(vertices, indices);
    const auto* vertexData = mesh.Vertices().data();
    const auto* indexData = mesh.Indices().data();
    for (int frame = 0; frame < 20; ++frame) {
        // Cycles through 60 to 64 vertices, never above the first size, so the storage has no
        // reason to move.
        vertices.resize(static_cast<std::size_t>(60 + frame % 5), kTriangle[1]);
        mesh.SetData(vertices, indices);
        ASSERT_EQ(mesh.Vertices().data(), vertexData);
        ASSERT_EQ(mesh.Indices().data(), indexData);
    }
}

TEST(GrowBufferCapacityTest, FitsInPlaceOrAtLeastDoubles) {
    struct Case {
        std::size_t capacity, needed, expected;
    };
    // Where the need exceeds the capacity, the results equal the larger of the need and twice the
    // capacity, rounded up to a multiple of 256. For 1024 and 5000 that is 5000, rounded up to
    // 5120.
    const Case cases[] = {
        {0, 0, 0},        {0, 1, 256},        {0, 300, 512},      {1024, 1024, 1024},
        {1024, 10, 1024}, {1024, 1025, 2048}, {1024, 5000, 5120}, {4096, 4097, 8192},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GrowBufferCapacity(c.capacity, c.needed), c.expected) << c.capacity << " " << c.needed;
    }
}

}  // namespace
}  // namespace engine::render
