#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::render {

struct Vertex {
    glm::vec3 Position{0, 0, 0};
    glm::vec3 Normal{0, 1, 0};
    glm::vec2 Uv{0, 0};
};

// Triangles for the renderer. A dynamic mesh (a sight cone, a trail) is rewritten every frame:
// its arrays keep their capacity and the renderer rewrites its GPU buffers in place, so a steady
// size allocates nothing. Each change bumps Version so the renderer knows to upload.
class Mesh {
  public:
    Mesh();
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    // Copies the data in, reusing the arrays' capacity. Throws std::invalid_argument when the index
    // count is not a multiple of 3 or an index is out of range.
    void SetData(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);
    void Clear();

    // Building in place: edit the arrays, then call Apply (which validates like SetData).
    std::vector<Vertex>& EditVertices() { return _vertices; }
    std::vector<std::uint32_t>& EditIndices() { return _indices; }
    void Apply();

    // Smooth normals from the triangles around each vertex.
    void RecalculateNormals();

    std::span<const Vertex> Vertices() const { return _vertices; }
    std::span<const std::uint32_t> Indices() const { return _indices; }

    std::uint64_t Id() const noexcept { return _id; }
    std::uint64_t Version() const noexcept { return _version; }
    // A hint for the renderer's buffer usage.
    bool IsDynamic() const noexcept { return _dynamic; }
    void SetDynamic(bool dynamic) noexcept { _dynamic = dynamic; }

  private:
    void Validate() const;

    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::uint64_t _id;
    std::uint64_t _version = 1;
    bool _dynamic = false;
};

}  // namespace engine::render
