#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/loop/Phase.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavPath.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Handle.h"

namespace engine::loop {
class FrameLoop;
}

namespace engine::scene {
class SceneManager;
}

namespace engine::navigation {

class Seeker;

// The navigation of one SceneManager: the mesh of the loaded level, a query shared by everyone
// who asks synchronously, and the answering of Seekers' requests. The game creates it after the
// SceneManager, as it does the physics world.
//
// Seekers' requests are answered once per frame in the Update phase, before any component's
// Update, so a request made anywhere in one frame has its path before the agents step in the
// next. An answer never runs inside the call that asked for it, so a path callback that asks
// again cannot recurse.
class NavigationWorld {
  public:
    static constexpr int kAnswerOrder = loop::HandlerOrder::Ticks - 10;

    NavigationWorld(loop::FrameLoop& loop, scene::SceneManager& scenes);
    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // The most recently created world that still exists. Throws std::logic_error if none.
    static NavigationWorld& Current();
    static bool HasCurrent() noexcept;

    scene::SceneManager& Scenes() const noexcept { return _scenes; }

    // Null removes the mesh: every path then answers NavMeshQuery::kNoNavMesh.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh);
    const std::shared_ptr<const NavMesh>& GetNavMesh() const noexcept { return _query.Mesh(); }

    // Builds a mesh and installs it. On failure the error is written to the console, the world is
    // left without a mesh and the error returned; empty on success.
    std::string Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings = {});
    // Build from the static colliders of the loaded scenes (GatherSceneGeometry).
    std::string BuildFromLoadedScenes(const NavMeshSettings& settings = {}, std::uint32_t layerMask = ~0u);

    bool FindPath(const glm::vec3& start, const glm::vec3& end, NavPath& path) {
        return _query.FindPath(start, end, path);
    }
    std::optional<glm::vec3> NearestPoint(const glm::vec3& point) const { return _query.NearestPoint(point); }
    NavMeshQuery& Query() noexcept { return _query; }

    // What the Update hook runs; public for tests and tools. Requests made while it runs wait for
    // the next call, unless their seeker is still waiting in this one.
    void AnswerPendingRequests();
    std::size_t PendingRequestCount() const noexcept { return _queue.size(); }

  private:
    friend class Seeker;

    void Enqueue(Seeker& seeker);

    scene::SceneManager& _scenes;
    NavMeshQuery _query;
    std::vector<scene::Handle<Seeker>> _queue;
    std::vector<scene::Handle<Seeker>> _answering;
    bool _inAnswer = false;
    rx::DisposablePtr _hook;
};

}  // namespace engine::navigation
