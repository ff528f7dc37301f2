/*
 * Turns a triangle soup into a single-tile Detour mesh. Recast voxelises the triangles, filters
 * and erodes the walkable cells, splits them into regions, and traces those into polygons with a
 * detail mesh for height; Detour then packs the result into its own buffer. Each stage reads the
 * one before it, so the order is fixed. A failed stage returns a null mesh and a text, and the
 * owning pointers release whatever was built so far.
 */
#include "engine/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "DetourNavMesh.h"
#include "DetourNavMeshBuilder.h"
#include "Recast.h"

namespace engine::navigation {

namespace {

constexpr unsigned short kWalkableFlag = 1;

// Keeps the first error Recast reports, so a failed build says why.
class BuildContext final : public rcContext {
  public:
    // Logging must stay on, because Recast hands messages to doLog only then; the timers are not
    // used.
    BuildContext() : rcContext(true) { enableTimer(false); }
    const std::string& FirstError() const noexcept { return _firstError; }

  protected:
    // Later errors are often consequences of the first, so they are dropped, as are warnings and
    // progress messages.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR && _firstError.empty())
            _firstError.assign(message, static_cast<std::size_t>(length));
    }

  private:
    std::string _firstError;
};

// Recast objects come from its own allocator and must go back through the matching free function,
// hence a deleter for each type.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* field) const noexcept { rcFreeHeightField(field); }
};
struct CompactHeightfieldDeleter {
    void operator()(rcCompactHeightfield* field) const noexcept { rcFreeCompactHeightfield(field); }
};
struct ContourSetDeleter {
    void operator()(rcContourSet* set) const noexcept { rcFreeContourSet(set); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* mesh) const noexcept { rcFreePolyMesh(mesh); }
};
struct PolyMeshDetailDeleter {
    void operator()(rcPolyMeshDetail* mesh) const noexcept { rcFreePolyMeshDetail(mesh); }
};

// Adds Recast's own message in parentheses if it logged one; a failed allocation of the stage's
// object may leave none.
std::string StepFailed(const char* step, const BuildContext& context) {
    std::string text = "Navigation mesh build failed: ";
    text += step;
    if (!context.FirstError().empty()) {
        text += " (";
        text += context.FirstError();
        text += ")";
    }
    return text;
}

// A single tile keeps the whole level in one grid; beyond this it would need tiling.
constexpr int kMaxGridCells = 4096;

}  // namespace

void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const noexcept { dtFreeNavMesh(mesh); }

NavMesh::~NavMesh() = default;

// The result holds either a mesh and an empty text, or null and the reason. Invalid settings are
// reported ahead of empty geometry.
NavMeshBuildResult NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    if (std::string invalid = settings.Validate(); !invalid.empty()) return {nullptr, std::move(invalid)};
    if (geometry.Empty()) return {nullptr, "No walkable surface in the geometry"};

    BuildContext context;
    const float* vertices = geometry.Vertices().data();
    const int vertexCount = static_cast<int>(geometry.VertexCount());
    const int* triangles = geometry.Indices().data();
    const int triangleCount = static_cast<int>(geometry.TriangleCount());

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    // Recast wants these sizes in cells, and each is rounded to the cautious side. With a cell
    // height of 0.2, a 1.9 tall agent needs 10 cells and a climb of 0.5 allows 2; with a cell size
    // of 0.3, a radius of 0.5 becomes 2.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = static_cast<int>(settings.edgeMaxLength / config.cs);
    config.maxSimplificationError = settings.edgeMaxError;
    // Areas are divided by the area of one cell: 2 square units at a cell size of 0.3 give 22
    // cells.
    config.minRegionArea = static_cast<int>(settings.regionMinArea / (config.cs * config.cs));
    config.mergeRegionArea = static_cast<int>(settings.regionMergeArea / (config.cs * config.cs));
    config.maxVertsPerPoly = settings.verticesPerPolygon;
    // The distance is given in multiples of the cell size, so 6 at 0.3 samples every 1.8 units.
    // Below 0.9 it becomes 0, which turns interior height sampling off.
    config.detailSampleDist =
        settings.detailSampleDistance < 0.9f ? 0 : config.cs * settings.detailSampleDistance;
    config.detailSampleMaxError = config.ch * settings.detailSampleMaxError;

    rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
    // Room above the highest surface, so an agent standing on it has its clearance.
    config.bmax[1] += settings.agentHeight;
    // Here `height` is the cell count along z, not the vertical extent. At a cell size of 0.3 the
    // limit of 4096 cells spans about 1228 units.
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    if (config.width > kMaxGridCells || config.height > kMaxGridCells)
        return {nullptr, "The geometry is too large for one navigation tile at this cell size"};
    // The grid size is rounded, so geometry narrower than half a cell would otherwise get a grid
    // of zero cells.
    config.width = std::max(config.width, 1);
    config.height = std::max(config.height, 1);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch))
        return {nullptr, StepFailed("heightfield", context)};

    // Triangles start as unwalkable and only those within the slope limit are marked. Steep ones
    // are still rasterised, so they block space as walls do.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, triangles,
                            triangleCount, areas.data());
    if (!rcRasterizeTriangles(&context, vertices, vertexCount, triangles, areas.data(), triangleCount, *solid,
                              config.walkableClimb))
        return {nullptr, StepFailed("rasterisation", context)};

    // The low-obstacle filter comes first: it makes spans within climbing height walkable again
    // and would otherwise undo the ledge filter. The last filter removes spans without enough
    // clearance for the agent.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> compact(rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid, *compact))
        return {nullptr, StepFailed("compact heightfield", context)};
    // The compact field holds what the later stages need, so this memory is released before they
    // allocate theirs.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so a path for the agent's centre keeps its
    // body clear of walls and edges.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact))
        return {nullptr, StepFailed("erosion", context)};
    // Region building partitions along this field, so it must exist first. The border size of 0
    // fits a mesh with no neighbouring tiles.
    if (!rcBuildDistanceField(&context, *compact)) return {nullptr, StepFailed("distance field", context)};
    if (!rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea))
        return {nullptr, StepFailed("regions", context)};

    std::unique_ptr<rcContourSet, ContourSetDeleter> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen, *contours))
        return {nullptr, StepFailed("contours", context)};
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polygons(rcAllocPolyMesh());
    if (!polygons || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polygons))
        return {nullptr, StepFailed("polygon mesh", context)};
    // The stages can succeed and still leave nothing, for example when erosion consumes every
    // surface narrower than the agent.
    if (polygons->npolys == 0) return {nullptr, "No walkable surface in the geometry"};
    std::unique_ptr<rcPolyMeshDetail, PolyMeshDetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&context, *polygons, *compact, config.detailSampleDist,
                                          config.detailSampleMaxError, *detail))
        return {nullptr, StepFailed("detail mesh", context)};

    // Detour's default filter skips polygons without flags.
    for (int i = 0; i < polygons->npolys; ++i) {
        if (polygons->areas[i] == RC_WALKABLE_AREA) polygons->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes the agent's sizes in world units, unlike the cell counts in `config`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // The bounding volume tree lets Detour find polygons near a point without testing the whole
    // tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // Copies the Recast arrays into one new buffer, so `params` and the meshes behind it need not
    // outlive this call. The buffer is a raw pointer, and the failure paths below have to free it
    // by hand.
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return {nullptr, "Navigation mesh build failed: Detour data (too many vertices for one tile?)"};

    std::shared_ptr<NavMesh> mesh(new NavMesh());
    mesh->_mesh.reset(dtAllocNavMesh());
    if (!mesh->_mesh) {
        dtFree(data);
        return {nullptr, "Navigation mesh build failed: out of memory"};
    }
    // The mesh frees the data with itself, but only once the tile was added.
    if (dtStatusFailed(mesh->_mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return {nullptr, "Navigation mesh build failed: Detour init"};
    }
    mesh->_settings = settings;
    mesh->_polygonCount = polygons->npolys;
    // Copied because the Recast mesh is freed on return. The upper y bound includes the headroom
    // added for the agent, so it lies above the highest surface.
    mesh->_boundsMin = glm::vec3(polygons->bmin[0], polygons->bmin[1], polygons->bmin[2]);
    mesh->_boundsMax = glm::vec3(polygons->bmax[0], polygons->bmax[1], polygons->bmax[2]);
    return {std::move(mesh), {}};
}

}  // namespace engine::navigation
