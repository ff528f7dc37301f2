#pragma once

#include <memory>
#include <string>

#include "engine/navigation/NavMeshSettings.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"

namespace engine::navigation {

class NavMesh;
class NavigationWorld;

// Put one in a level scene: when it wakes, it builds the navigation mesh of the loaded scenes'
// static box colliders (GatherSceneGeometry) into NavigationWorld::Current(), and takes the mesh
// away again when it is destroyed with its scene. It wakes with the scene's other objects, before
// the first frame of the level, so the requests of that frame are answered on the new mesh.
// A failed build is written to the console and leaves the world without a mesh.
class NavMeshSurface final : public scene::Component {
  public:
    static void DescribeFields(scene::FieldList<NavMeshSurface>& fields);

    // Builds again, for geometry changed at run time. Returns the error, empty on success.
    std::string Rebuild();
    // What the last build said; empty on success.
    const std::string& LastError() const noexcept { return _lastError; }
    NavMeshSettings Settings() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    float _agentRadius = NavMeshSettings{}.agentRadius;
    float _agentHeight = NavMeshSettings{}.agentHeight;
    float _agentMaxClimb = NavMeshSettings{}.agentMaxClimb;
    float _agentMaxSlope = NavMeshSettings{}.agentMaxSlope;
    float _cellSize = NavMeshSettings{}.cellSize;
    float _cellHeight = NavMeshSettings{}.cellHeight;
    // Bits of object layers whose colliders count; -1 for all.
    int _layerMask = -1;

    std::string _lastError;
    // The mesh this surface installed, so it only removes its own.
    std::weak_ptr<const NavMesh> _built;
};

}  // namespace engine::navigation
