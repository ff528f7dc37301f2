/*
 * Collects triangles as two flat arrays, floats for positions and ints for indices, and grows a
 * bounding box as vertices arrive. Both AddBox overloads compute eight corners in the same bit
 * order and hand them to AddBoxCorners, which picks each face's winding; AddTriangle keeps the
 * winding it is given. Vertices are not merged, so indices follow from the order of insertion.
 */
#include "engine/navigation/NavMeshGeometry.h"

namespace engine::navigation {

int NavMeshGeometry::AddVertex(const glm::vec3& position) {
    if (_vertices.empty()) {
        // The first vertex seeds both bounds; growing from the zero defaults would stretch a level
        // at x 10 to 12 back to 0.
        _min = _max = position;
    } else {
        _min = glm::min(_min, position);
        _max = glm::max(_max, position);
    }
    // Taken before the insert: with 6 floats stored, the new vertex gets index 2.
    const int index = static_cast<int>(_vertices.size() / 3);
    _vertices.insert(_vertices.end(), {position.x, position.y, position.z});
    return index;
}

void NavMeshGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const int first = AddVertex(a);
    AddVertex(b);
    AddVertex(c);
    _indices.insert(_indices.end(), {first, first + 1, first + 2});
}

void NavMeshGeometry::AddBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
    const glm::vec3 half = size * 0.5f;
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101, so it lands at +x, -y, +z.
        const glm::vec3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                              (i & 4) ? half.z : -half.z);
        corners[i] = center + rotation * local;
    }
    AddBoxCorners(corners);
}

void NavMeshGeometry::AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 half = size * 0.5f;
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                              (i & 4) ? half.z : -half.z);
        // The centre is added before the matrix, so scale and rotation act on it too; w = 1 lets
        // the translation apply.
        corners[i] = glm::vec3(localToWorld * glm::vec4(center + local, 1.0f));
    }
    AddBoxCorners(corners);
}

void NavMeshGeometry::AddBoxCorners(const glm::vec3 (&corners)[8]) {
    // Corner i has bit 0 set for +x, bit 1 for +y, bit 2 for +z.
    static constexpr int kFaces[6][4] = {
        {0, 2, 6, 4}, {1, 3, 7, 5},  // -x, +x
        {0, 1, 5, 4}, {2, 3, 7, 6},  // -y, +y
        {0, 1, 3, 2}, {4, 5, 7, 6},  // -z, +z
    };
    glm::vec3 boxCenter(0.0f);
    int first = 0;
    for (int i = 0; i < 8; ++i) {
        boxCenter += corners[i] * 0.125f;
        const int index = AddVertex(corners[i]);
        if (i == 0) first = index;
    }
    for (const auto& face : kFaces) {
        const glm::vec3& a = corners[face[0]];
        const glm::vec3& b = corners[face[1]];
        const glm::vec3& c = corners[face[2]];
        const glm::vec3& d = corners[face[3]];
        const int ia = first + face[0], ib = first + face[1], ic = first + face[2], id = first + face[3];
        // The transform may mirror the box, so the winding is chosen from where the face lies.
        const glm::vec3 outward = (a + b + c + d) * 0.25f - boxCenter;
        // On an unmirrored box the -x face 0, 2, 6, 4 has its cross product along +x while outward
        // is -x, so it is stored flipped as 0, 6, 2 and 0, 4, 6.
        if (glm::dot(glm::cross(b - a, c - a), outward) >= 0) {
            _indices.insert(_indices.end(), {ia, ib, ic, ia, ic, id});
        } else {
            _indices.insert(_indices.end(), {ia, ic, ib, ia, id, ic});
        }
    }
}

void NavMeshGeometry::Clear() {
    _vertices.clear();
    _indices.clear();
    _min = _max = glm::vec3(0.0f);
}

}  // namespace engine::navigation
