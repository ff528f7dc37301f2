/*
 * Answers path and nearest-point requests through one Detour query object bound to the current
 * mesh. FindPath snaps both ends onto polygons, searches for a corridor of polygons between them,
 * then pulls that corridor into corner points; a stage that fails leaves through Fail. The
 * corridor and corner buffers are members that FindPath overwrites, so two searches must not
 * overlap on one object.
 */
#include "engine/navigation/NavMeshQuery.h"

#include <new>
#include <type_traits>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "engine/navigation/NavMesh.h"

namespace engine::navigation {

static_assert(std::is_same_v<dtPolyRef, unsigned int>,
              "the corridor buffer is declared for 32-bit polygon refs");

void NavMeshQuery::QueryDeleter::operator()(dtNavMeshQuery* query) const noexcept {
    dtFreeNavMeshQuery(query);
}

NavMeshQuery::NavMeshQuery(std::shared_ptr<const NavMesh> mesh, int maxSearchNodes)
    : _filter(std::make_unique<dtQueryFilter>()), _maxSearchNodes(maxSearchNodes > 0 ? maxSearchNodes : 1) {
    SetNavMesh(std::move(mesh));
}

// Defined here, where the Detour types behind the unique_ptr members are complete. Members are
// destroyed in reverse order, so the query is freed before the mesh it points into.
NavMeshQuery::~NavMeshQuery() = default;

void NavMeshQuery::SetNavMesh(std::shared_ptr<const NavMesh> mesh) {
    // The old query holds a raw pointer to the old mesh, so it goes before the shared_ptr that may
    // be that mesh's last owner.
    _query.reset();
    _mesh = std::move(mesh);
    if (!_mesh) return;
    _query.reset(dtAllocNavMeshQuery());
    if (!_query) throw std::bad_alloc();
    if (dtStatusFailed(_query->init(&_mesh->Detour(), _maxSearchNodes))) throw std::bad_alloc();
}

// Returns false in every case, so callers can return it directly; stale points are dropped and
// requestId is kept.
bool NavMeshQuery::Fail(NavPath& path, const char* error) const {
    path.points.clear();
    path.partial = false;
    path.error = error;
    return false;
}

bool NavMeshQuery::FindPath(const glm::vec3& start, const glm::vec3& end, NavPath& path) {
    if (!_query) return Fail(path, kNoNavMesh);
    const float* extents = &_extents.x;

    dtPolyRef startRef = 0;
    float startOnMesh[3];
    // Detour can report success with a ref of 0 when no polygon lies in the search box, so both
    // are checked.
    if (dtStatusFailed(_query->findNearestPoly(&start.x, extents, _filter.get(), &startRef, startOnMesh)) ||
        startRef == 0)
        return Fail(path, kNoPolygonNearStart);
    dtPolyRef endRef = 0;
    float endOnMesh[3];
    if (dtStatusFailed(_query->findNearestPoly(&end.x, extents, _filter.get(), &endRef, endOnMesh)) ||
        endRef == 0)
        return Fail(path, kNoPolygonNearEnd);

    int corridorSize = 0;
    const dtStatus found = _query->findPath(startRef, endRef, startOnMesh, endOnMesh, _filter.get(),
                                            _corridor.data(), &corridorSize, kMaxCorridorPolygons);
    if (dtStatusFailed(found) || corridorSize == 0) return Fail(path, kSearchFailed);

    // A corridor cut off at 512 polygons also ends short of endRef, so the last polygon is
    // compared as well as the status flag.
    bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || _corridor[corridorSize - 1] != endRef;
    float goal[3] = {endOnMesh[0], endOnMesh[1], endOnMesh[2]};
    if (partial) {
        // The search stopped at the polygon nearest the end; walk to its point nearest the end.
        if (dtStatusFailed(_query->closestPointOnPoly(_corridor[corridorSize - 1], &end.x, goal, nullptr)))
            return Fail(path, kSearchFailed);
    }

    int pointCount = 0;
    const dtStatus straightened =
        _query->findStraightPath(startOnMesh, goal, _corridor.data(), corridorSize, _straight.data(), nullptr,
                                 nullptr, &pointCount, kMaxPathPoints);
    if (dtStatusFailed(straightened) || pointCount == 0) return Fail(path, kSearchFailed);
    // With more corners than the 256 that fit, Detour fills the buffer and stops, so the points
    // end before the goal.
    if (dtStatusDetail(straightened, DT_BUFFER_TOO_SMALL)) partial = true;

    path.error.clear();
    path.partial = partial;
    path.points.resize(static_cast<std::size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i)
        path.points[static_cast<std::size_t>(i)] =
            glm::vec3(_straight[i * 3], _straight[i * 3 + 1], _straight[i * 3 + 2]);
    return true;
}

std::optional<glm::vec3> NavMeshQuery::NearestPoint(const glm::vec3& point) const {
    if (!_query) return std::nullopt;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(_query->findNearestPoly(&point.x, &_extents.x, _filter.get(), &ref, nearest)) ||
        ref == 0)
        return std::nullopt;
    return glm::vec3(nearest[0], nearest[1], nearest[2]);
}

}  // namespace engine::navigation
