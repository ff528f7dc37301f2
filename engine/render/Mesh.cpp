/*
 * Stores triangle data and tells the renderer about changes through an id and a version. SetData,
 * and in-place edits closed by Apply, pass through Validate before the version rises.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

namespace engine::render {

namespace {

// Atomic, so meshes built on different threads get different ids; only uniqueness matters, hence
// the relaxed order.
std::uint64_t NextId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Mesh::Mesh() : _id(NextId()) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : _vertices(std::move(vertices)), _indices(std::move(indices)), _id(NextId()) {
    Validate();
}

void Mesh::SetData(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices) {
    _vertices.assign(vertices.begin(), vertices.end());
    _indices.assign(indices.begin(), indices.end());
    Apply();
}

void Mesh::Clear() {
    _vertices.clear();
    _indices.clear();
    ++_version;
}

void Mesh::Apply() {
    Validate();
    ++_version;
}

void Mesh::Validate() const {
    if (_indices.size() % 3 != 0) {
        throw std::invalid_argument("Mesh index count " + std::to_string(_indices.size()) +
                                    " is not a multiple of 3");
    }
    for (auto index : _indices) {
        if (index >= _vertices.size()) {
            throw std::invalid_argument("Mesh index " + std::to_string(index) + " is out of range for " +
                                        std::to_string(_vertices.size()) + " vertices");
        }
    }
}

// Indexes the vertices unchecked, so after editing the arrays call Apply first. The cross product
// is twice the triangle's area long: edges (0,0,1) and (1,0,0) give (0,1,0) for an area of 0.5.
void Mesh::RecalculateNormals() {
    for (auto& vertex : _vertices) vertex.Normal = glm::vec3(0);
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        auto& a = _vertices[_indices[i]];
        auto& b = _vertices[_indices[i + 1]];
        auto& c = _vertices[_indices[i + 2]];
        // Unnormalised: larger triangles weigh more.
        const glm::vec3 face = glm::cross(b.Position - a.Position, c.Position - a.Position);
        a.Normal += face;
        b.Normal += face;
        c.Normal += face;
    }
    for (auto& vertex : _vertices) {
        const float length = glm::length(vertex.Normal);
        // Vertices that no triangle uses, or whose faces cancel out, would divide by zero; they
        // point up instead.
        vertex.Normal = length > 0 ? vertex.Normal / length : glm::vec3(0, 1, 0);
    }
    ++_version;
}

}  // namespace engine::render
