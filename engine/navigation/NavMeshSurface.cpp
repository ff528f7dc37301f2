/*
 * Turns the surface's fields into build settings, has the current NavigationWorld build a mesh
 * from the loaded scenes, and remembers that mesh through a weak_ptr. Awake takes the same path as
 * a manual Rebuild; OnDestroy uses the remembered mesh to decide whether the world's mesh is its
 * own to remove.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/device/Console.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine::navigation {

void NavMeshSurface::DescribeFields(scene::FieldList<NavMeshSurface>& fields) {
    fields.Add("_agentRadius", &NavMeshSurface::_agentRadius)
        .Add("_agentHeight", &NavMeshSurface::_agentHeight)
        .Add("_agentMaxClimb", &NavMeshSurface::_agentMaxClimb)
        .Add("_agentMaxSlope", &NavMeshSurface::_agentMaxSlope)
        .Add("_cellSize", &NavMeshSurface::_cellSize)
        .Add("_cellHeight", &NavMeshSurface::_cellHeight)
        .Add("_layerMask", &NavMeshSurface::_layerMask);
}

// Starts from the defaults, so settings without a field here, such as regionMinArea, keep theirs.
NavMeshSettings NavMeshSurface::Settings() const {
    NavMeshSettings settings;
    settings.agentRadius = _agentRadius;
    settings.agentHeight = _agentHeight;
    settings.agentMaxClimb = _agentMaxClimb;
    settings.agentMaxSlope = _agentMaxSlope;
    settings.cellSize = _cellSize;
    settings.cellHeight = _cellHeight;
    return settings;
}

std::string NavMeshSurface::Rebuild() {
    if (!NavigationWorld::HasCurrent()) {
        _lastError = "No navigation world to build the mesh into";
        device::Console::Error("NavMeshSurface on " + Name() + ": " + _lastError);
        return _lastError;
    }
    NavigationWorld& world = NavigationWorld::Current();
    // The cast keeps the bits: a mask of -1 becomes 0xFFFFFFFF, every layer.
    _lastError = world.BuildFromLoadedScenes(Settings(), static_cast<std::uint32_t>(_layerMask));
    _built = world.GetNavMesh();
    return _lastError;
}

void NavMeshSurface::Awake() { Rebuild(); }

void NavMeshSurface::OnDestroy() {
    if (!NavigationWorld::HasCurrent()) return;
    NavigationWorld& world = NavigationWorld::Current();
    auto built = _built.lock();
    // If another mesh has been installed since, the pointers differ and that mesh stays.
    if (built && world.GetNavMesh() == built) world.SetNavMesh(nullptr);
}

}  // namespace engine::navigation
