#pragma once

#include <array>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/navigation/NavPath.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace engine::navigation {

class NavMesh;

// Synchronous path and nearest-point queries on one mesh. Holds Detour's search nodes and the
// corridor buffers, so a query allocates nothing once the output path has grown to size. One per
// caller at a time; main thread.
class NavMeshQuery {
  public:
    static constexpr int kMaxCorridorPolygons = 512;
    static constexpr int kMaxPathPoints = 256;
    static constexpr int kDefaultSearchNodes = 2048;

    // Error texts.
    static constexpr const char* kNoNavMesh = "No navigation mesh";
    static constexpr const char* kNoPolygonNearStart = "No walkable polygon near the start";
    static constexpr const char* kNoPolygonNearEnd = "No walkable polygon near the end";
    static constexpr const char* kSearchFailed = "The path search failed";

    explicit NavMeshQuery(std::shared_ptr<const NavMesh> mesh = nullptr,
                          int maxSearchNodes = kDefaultSearchNodes);
    ~NavMeshQuery();
    NavMeshQuery(const NavMeshQuery&) = delete;
    NavMeshQuery& operator=(const NavMeshQuery&) = delete;

    // Null: every query answers kNoNavMesh.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh);
    const std::shared_ptr<const NavMesh>& Mesh() const noexcept { return _mesh; }

    // How far from the mesh a start or end point may lie and still be snapped onto it.
    void SetSearchExtents(const glm::vec3& halfExtents) { _extents = halfExtents; }
    const glm::vec3& SearchExtents() const noexcept { return _extents; }

    // Fills `path` (its requestId is left alone) and returns true when it holds points: the
    // straight path from the start snapped onto the mesh to the end, or, when the end cannot be
    // reached, to the reachable point nearest to it (flagged partial). False with the error set
    // otherwise.
    bool FindPath(const glm::vec3& start, const glm::vec3& end, NavPath& path);

    // The closest point on the mesh within the search extents.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point) const;

  private:
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const noexcept;
    };

    bool Fail(NavPath& path, const char* error) const;

    std::shared_ptr<const NavMesh> _mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> _query;
    std::unique_ptr<dtQueryFilter> _filter;
    int _maxSearchNodes;
    glm::vec3 _extents{2.0f, 4.0f, 2.0f};
    std::array<unsigned int, kMaxCorridorPolygons> _corridor{};
    std::array<float, kMaxPathPoints * 3> _straight{};
};

}  // namespace engine::navigation
