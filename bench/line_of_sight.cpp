// Line of sight: one view-cone rebuild against real physics (target under 20 µs, no allocation),
// the same geometry with the physics left out, a still cone that keeps its outline, and the
// sight test in its three outcomes. Heap allocations are reported per iteration.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/lineofsight/LineOfSightComponents.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/lineofsight/ViewCone.h"

namespace {

using bench::AllocationCounter;
using qf::LineOfSightView;
using qf::ViewCastInfo;
using qf::ViewCone;

engine::scene::ComponentRegistry& Registry() {
    static engine::scene::ComponentRegistry registry;
    static const bool registered = [] {
        qf::RegisterLineOfSightComponents(registry);
        engine::physics::RegisterPhysicsComponents(registry);
        registry.Register<engine::render::MeshRenderer>("MeshRenderer");
        return true;
    }();
    (void)registered;
    return registry;
}

// A guard in a corridor: a wall across the left of its view, a pillar ahead and the far end of
// the corridor just within reach on the right, so the fan has hits, misses and refined edges, as
// in a level.
constexpr const char* kCorridor = R"({"objects": [
    {"name": "Guard", "components": [
        {"type": "MeshRenderer", "fields": {"_mesh": "Fan", "_shader": "Unlit", "_transparent": true}},
        {"type": "LineOfSightView", "fields": {"_raycastOriginOffset": [0, 1, 0]}}]},
    {"name": "LeftWall", "transform": {"position": [-1.8, 1, 2]},
     "components": [{"type": "BoxCollider", "fields": {"_size": [3, 2, 0.2]}}]},
    {"name": "Pillar", "transform": {"position": [0.3, 1, 3]},
     "components": [{"type": "BoxCollider", "fields": {"_size": [0.6, 2, 0.6]}}]},
    {"name": "EndWall", "transform": {"position": [2, 1, 4.5]},
     "components": [{"type": "BoxCollider", "fields": {"_size": [2, 2, 0.2]}}]}]})";

constexpr const char* kOpenFloor = R"({"objects": [
    {"name": "Guard", "components": [
        {"type": "MeshRenderer", "fields": {"_mesh": "Fan", "_shader": "Unlit", "_transparent": true}},
        {"type": "LineOfSightView", "fields": {"_raycastOriginOffset": [0, 1, 0]}}]},
    {"name": "FarWall", "transform": {"position": [0, 1, 12]},
     "components": [{"type": "BoxCollider", "fields": {"_size": [20, 2, 0.2]}}]}]})";

class World {
  public:
    explicit World(const char* scene = kCorridor)
        : _folder(MakeFolder()),
          clock(std::make_shared<engine::loop::VirtualClock>(1.0 / 60)),
          loop(engine::loop::FrameLoopOptions{clock, 0.02f, 8}),
          guard(loop),
          manager(loop, engine::scene::SceneManagerOptions{_folder, &Registry()}),
          physics(loop, manager) {
        std::filesystem::create_directories(_folder / "scenes");
        std::ofstream(_folder / "scenes/Level.json") << scene;
        manager.RegisterScene(1, "scenes/Level.json");
        cone = manager.LoadSceneNow(1).FindObjectOfType<LineOfSightView>();
        // The first frames size the cone's arrays and let the physics settle.
        loop.Run(3);
    }

    ~World() {
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

  private:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-bench-sight-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    std::filesystem::path _folder;

  public:
    std::shared_ptr<engine::loop::VirtualClock> clock;
    engine::loop::FrameLoop loop;
    engine::loop::FrameLoop::CurrentGuard guard;
    engine::scene::SceneManager manager;
    engine::physics::PhysicsWorld physics;
    LineOfSightView* cone = nullptr;
};

// 0: the open floor (15 rays, none meets anything), 1: the corridor (15 rays and 4 per edge).
// The cone turns a hair every time, as a walking guard's does, so every rebuild casts its rays.
void ViewConeRebuild(benchmark::State& state) {
    World world(state.range(0) == 0 ? kOpenFloor : kCorridor);
    engine::scene::Transform& cone = world.cone->GetTransform();
    const glm::quat turns[2] = {engine::scene::EulerDegrees({0, 0.01f, 0}),
                                engine::scene::EulerDegrees({0, 0, 0})};
    std::size_t turn = 0;
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            cone.SetRotation(turns[turn ^= 1]);
            world.cone->DrawFieldOfView();
            benchmark::DoNotOptimize(world.cone->LineOfSightMesh()->Version());
        }
    }
    state.counters["outline"] = static_cast<double>(world.cone->ViewPoints().size());
}
BENCHMARK(ViewConeRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A cone that does not move in a world that does not change keeps its outline: what a guard at
// its post pays for its cone each frame.
void ViewConeStill(benchmark::State& state) {
    World world(kCorridor);
    const std::uint64_t version = world.cone->LineOfSightMesh()->Version();
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            world.cone->DrawFieldOfView();
            benchmark::DoNotOptimize(world.cone->LineOfSightMesh()->Version());
        }
    }
    state.counters["rebuilds"] = static_cast<double>(world.cone->LineOfSightMesh()->Version() - version);
}
BENCHMARK(ViewConeStill)->Unit(benchmark::kMicrosecond);

// The fan and the mesh alone, with rays answered by a flat wall at 3: the cost the physics adds
// is the difference to the rebuild above.
void ViewConeGeometryOnly(benchmark::State& state) {
    const qf::ViewConeShape shape;
    const int steps = ViewCone::StepCount(shape.ViewAngle, shape.MeshResolution);
    std::vector<glm::vec3> points;
    points.reserve(ViewCone::MaxOutlinePoints(steps));
    engine::render::Mesh mesh;
    const glm::vec3 origin(0, 1, 0);
    const auto cast = [&](float yaw) {
        const glm::vec3 direction = ViewCone::DirectionOfYaw(yaw);
        if (yaw < -5) return ViewCastInfo(true, origin + direction * 3.0f, 3.0f, yaw);
        return ViewCastInfo(false, origin + direction * shape.ViewRadius, shape.ViewRadius, yaw);
    };
    ViewCone::TraceOutline(0, shape, steps, cast, points);
    ViewCone::BuildFanMesh(points, glm::mat4(1.0f), origin, glm::vec3(0), mesh);
    {
        AllocationCounter counter(state);
        for (auto _ : state) {
            ViewCone::TraceOutline(0, shape, steps, cast, points);
            ViewCone::BuildFanMesh(points, glm::mat4(1.0f), origin, glm::vec3(0), mesh);
            benchmark::DoNotOptimize(mesh.Version());
        }
    }
    state.counters["outline"] = static_cast<double>(points.size());
}
BENCHMARK(ViewConeGeometryOnly)->Unit(benchmark::kMicrosecond);

// 0: in the open (one ray), 1: behind the pillar (three rays), 2: out of reach (no ray).
void CanSeeTarget(benchmark::State& state) {
    World world;
    const glm::vec3 targets[] = {{-0.5f, 0, 1.5f}, {0.4f, 0, 4.2f}, {0, 0, 9}};
    const bool expected[] = {true, false, false};
    const auto which = static_cast<std::size_t>(state.range(0));
    if (world.cone->CanSeeTarget(targets[which], 0.33f) != expected[which]) {
        state.SkipWithError("the corridor does not give the expected sight");
        return;
    }
    {
        AllocationCounter counter(state);
        for (auto _ : state) benchmark::DoNotOptimize(world.cone->CanSeeTarget(targets[which], 0.33f));
    }
}
BENCHMARK(CanSeeTarget)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
