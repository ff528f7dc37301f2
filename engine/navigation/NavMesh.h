#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSettings.h"

class dtNavMesh;

namespace engine::navigation {

class NavMesh;

struct NavMeshBuildResult {
    std::shared_ptr<const NavMesh> mesh;
    // Why there is no mesh; empty on success.
    std::string error;
};

// A single-tile Detour navigation mesh voxelised from geometry with Recast. Immutable once built,
// so queries may share it.
class NavMesh {
  public:
    // Never throws for bad input: the result carries the reason instead ("No walkable surface in
    // the geometry", a settings problem, or the failing Recast step).
    static NavMeshBuildResult Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings = {});

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const dtNavMesh& Detour() const noexcept { return *_mesh; }
    const NavMeshSettings& Settings() const noexcept { return _settings; }
    int PolygonCount() const noexcept { return _polygonCount; }
    glm::vec3 BoundsMin() const noexcept { return _boundsMin; }
    glm::vec3 BoundsMax() const noexcept { return _boundsMax; }

  private:
    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const noexcept;
    };

    NavMesh() = default;

    std::unique_ptr<dtNavMesh, DetourDeleter> _mesh;
    NavMeshSettings _settings;
    int _polygonCount = 0;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
};

}  // namespace engine::navigation
