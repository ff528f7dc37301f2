/*
 * Holds the shared query and a queue of seekers, and answers the queue from a hook in the frame
 * loop. Enqueue collects handles; AnswerPendingRequests swaps them into a second list and walks
 * that, so new requests gather in the first. Worlds also list themselves on construction, which is
 * how Current finds the newest.
 */
#include "engine/navigation/NavigationWorld.h"

#include <algorithm>
#include <stdexcept>

#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"
#include "engine/navigation/Seeker.h"
#include "engine/scene/SceneManager.h"

namespace engine::navigation {

namespace {

std::vector<NavigationWorld*>& LiveWorlds() {
    static std::vector<NavigationWorld*> worlds;
    return worlds;
}

}  // namespace

NavigationWorld::NavigationWorld(loop::FrameLoop& loop, scene::SceneManager& scenes) : _scenes(scenes) {
    _queue.reserve(32);
    _answering.reserve(32);
    _hook = loop.AddHandler(loop::Phase::Update, kAnswerOrder, [this] { AnswerPendingRequests(); });
    LiveWorlds().push_back(this);
}

NavigationWorld::~NavigationWorld() {
    // The hook's lambda captures this, so it is disposed before the rest is torn down.
    if (_hook) _hook->Dispose();
    auto& worlds = LiveWorlds();
    // Removes by value, as worlds may die in any order: with A then B alive, destroying A leaves B
    // current.
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    // A seeker outliving its world must be able to queue with the next one.
    for (auto* list : {&_queue, &_answering}) {
        for (const auto& handle : *list) {
            if (Seeker* seeker = handle.Get()) seeker->_queued = false;
        }
    }
}

NavigationWorld& NavigationWorld::Current() {
    if (LiveWorlds().empty()) throw std::logic_error("No NavigationWorld exists");
    return *LiveWorlds().back();
}

bool NavigationWorld::HasCurrent() noexcept { return !LiveWorlds().empty(); }

void NavigationWorld::SetNavMesh(std::shared_ptr<const NavMesh> mesh) { _query.SetNavMesh(std::move(mesh)); }

std::string NavigationWorld::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    NavMeshBuildResult built = NavMesh::Build(geometry, settings);
    // The mesh is null after a failed build, so this also takes away the previous one.
    SetNavMesh(built.mesh);
    if (!built.error.empty()) device::Console::Error("Navigation mesh not built: " + built.error);
    return std::move(built.error);
}

void NavigationWorld::Enqueue(Seeker& seeker) { _queue.emplace_back(&seeker); }

void NavigationWorld::AnswerPendingRequests() {
    // A callback that calls back in here would otherwise swap the list being walked.
    if (_inAnswer) return;
    _inAnswer = true;
    _answering.swap(_queue);
    // Index loop: callbacks may queue seekers (into _queue) while this runs.
    for (std::size_t i = 0; i < _answering.size(); ++i) {
        Seeker* seeker = _answering[i].Get();
        if (!seeker) continue;
        // Lowered before Answer, so a request made from inside it can queue the seeker again for
        // the next call.
        seeker->_queued = false;
        if (seeker->_pending) seeker->Answer(*this);
    }
    _answering.clear();
    _inAnswer = false;
}

}  // namespace engine::navigation
