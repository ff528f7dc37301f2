#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::navigation {

// Triangles a navigation mesh is voxelised from. Faces whose outward normal is within the agent's
// slope limit of straight up become walkable; everything else only blocks. Winding matters:
// (b - a) x (c - a) must point out of the solid.
class NavMeshGeometry {
  public:
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // An oriented box, its twelve triangles wound outwards.
    void AddBox(const glm::vec3& center, const glm::vec3& size,
                const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    // A box given in the local space of `localToWorld` (a collider's centre and size on its object),
    // so scale, rotation and a mirrored parent all come out right.
    void AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);
    void Clear();

    bool Empty() const noexcept { return _indices.empty(); }
    std::size_t VertexCount() const noexcept { return _vertices.size() / 3; }
    std::size_t TriangleCount() const noexcept { return _indices.size() / 3; }
    // x, y, z per vertex / three vertex indices per triangle: the layout Recast reads.
    const std::vector<float>& Vertices() const noexcept { return _vertices; }
    const std::vector<int>& Indices() const noexcept { return _indices; }
    // Of every vertex; zero when empty.
    glm::vec3 BoundsMin() const noexcept { return Empty() ? glm::vec3(0.0f) : _min; }
    glm::vec3 BoundsMax() const noexcept { return Empty() ? glm::vec3(0.0f) : _max; }

  private:
    int AddVertex(const glm::vec3& position);
    void AddBoxCorners(const glm::vec3 (&corners)[8]);

    std::vector<float> _vertices;
    std::vector<int> _indices;
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
};

}  // namespace engine::navigation
