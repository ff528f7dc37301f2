// Path queries on a 40 x 40 m level of 16 rooms joined by doors, with crates for cover: one query
// across the whole level (target under 50 µs), random queries, a partial path to an unreachable
// island, nearest-point lookups, one frame of 20 seekers re-targeting (the chase), and building
// the mesh. Heap allocations are reported per iteration; steady queries should make none.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "bench/support/AllocationCounting.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshQuery.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/Seeker.h"
#include "engine/scene/SceneManager.h"

namespace {

using bench::AllocationCounter;
using engine::navigation::NavMesh;
using engine::navigation::NavMeshGeometry;
using engine::navigation::NavMeshQuery;
using engine::navigation::NavPath;

// The level spans -20 to 20 on both axes: four rooms of 10 m a side fill 2 * kHalf exactly. The
// loops in Level() count to 4 by hand, so changing kHalf or kRoom means changing them too.
constexpr float kHalf = 20;
constexpr float kRoom = 10;
constexpr float kWallHeight = 2.5f;
constexpr float kWallThickness = 0.3f;
constexpr float kDoor = 2;

// A wall along z at x, from z0 to z1.
void WallAlongZ(NavMeshGeometry& geometry, float x, float z0, float z1) {
    // AddBox takes a centre and full extents, so the ends are averaged for the centre and
    // subtracted for the length: z from -20 to -16 gives centre -18 and length 4. Half the height
    // as y stands the wall on the floor at 0.
    geometry.AddBox({x, kWallHeight / 2, (z0 + z1) / 2}, {kWallThickness, kWallHeight, z1 - z0});
}
void WallAlongX(NavMeshGeometry& geometry, float z, float x0, float x1) {
    geometry.AddBox({(x0 + x1) / 2, kWallHeight / 2, z}, {x1 - x0, kWallHeight, kWallThickness});
}

NavMeshGeometry Level() {
    NavMeshGeometry geometry;
    // The slab is 0.2 thick and centred at -0.1, which puts its top at y = 0, the height the path
    // queries ask at.
    geometry.AddBox({0, -0.1f, 0}, {2 * kHalf, 0.2f, 2 * kHalf});
    WallAlongZ(geometry, -kHalf, -kHalf, kHalf);
    WallAlongZ(geometry, kHalf, -kHalf, kHalf);
    WallAlongX(geometry, -kHalf, -kHalf, kHalf);
    WallAlongX(geometry, kHalf, -kHalf, kHalf);
    // Only the three inner lines, at -10, 0 and 10; the outer walls are already up. Each pass adds
    // the walls of one line in both directions, with `cell` running along the wall.
    for (int line = 1; line < 4; ++line) {
        const float at = -kHalf + line * kRoom;
        for (int cell = 0; cell < 4; ++cell) {
            const float from = -kHalf + cell * kRoom;
            // Centres the door in its wall: for cell 0, from is -20 and the opening runs from -16
            // to -14.
            const float doorStart = from + (kRoom - kDoor) / 2;
            // Every other wall between neighbouring columns is closed, so routes wind.
            if ((line + cell) % 2 == 0) {
                WallAlongZ(geometry, at, from, from + kRoom);
            } else {
                WallAlongZ(geometry, at, from, doorStart);
                WallAlongZ(geometry, at, doorStart + kDoor, from + kRoom);
            }
            // Doors between rows sit near one end of the wall.
            const float sideDoor = from + (cell % 2 == 0 ? 1.0f : kRoom - 1.0f - kDoor);
            // Cell 0 has its opening from -19 to -17, cell 1 from -3 to -1. These walls all have a
            // door, which joins the four rooms of a column, so the solid walls above cut no room
            // off.
            WallAlongX(geometry, at, from, sideDoor);
            WallAlongX(geometry, at, sideDoor + kDoor, from + kRoom);
        }
    }
    // Two crates of cover in every room.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const glm::vec3 center(-kHalf + (column + 0.5f) * kRoom, 0.5f, -kHalf + (row + 0.5f) * kRoom);
            // The centre's y of 0.5 stands these 1 m high crates on the floor. The offsets leave
            // the doorways and the fixed start and end points at (-17, -17) and (17, 17) free;
            // moving a crate onto one would change what those benchmarks measure.
            geometry.AddBox(center + glm::vec3(-2, 0, 1.5f), {1, 1, 1});
            geometry.AddBox(center + glm::vec3(2.5f, 0, -1), {1.5f, 1, 0.8f});
        }
    }
    // An island nothing leads to.
    geometry.AddBox({kHalf + 6, -0.1f, 0}, {4, 0.2f, 4});
    return geometry;
}

// Built on the first call and shared read-only by the query benchmarks, so whichever runs first
// pays for the build in its setup, outside its timed loop.
const std::shared_ptr<const NavMesh>& Mesh() {
    static const std::shared_ptr<const NavMesh> mesh = [] {
        auto built = NavMesh::Build(Level());
        if (!built.mesh) throw std::runtime_error(built.error);
        return built.mesh;
    }();
    return mesh;
}

void BuildLevelMesh(benchmark::State& state) {
    // Made once outside the loop, so only the mesh build is timed and not the making of the boxes.
    const NavMeshGeometry geometry = Level();
    int polygons = 0;
    for (auto _ : state) {
        auto built = NavMesh::Build(geometry);
        if (!built.mesh) state.SkipWithError(built.error.c_str());
        // SkipWithError does not leave the current iteration, so the mesh is checked again before
        // it is used.
        polygons = built.mesh ? built.mesh->PolygonCount() : 0;
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = static_cast<double>(geometry.TriangleCount());
}
BENCHMARK(BuildLevelMesh)->Unit(benchmark::kMillisecond);

void PathAcrossTheLevel(benchmark::State& state) {
    NavMeshQuery query(Mesh());
    NavPath path;
    const glm::vec3 start(-17, 0, -17);
    const glm::vec3 end(17, 0, 17);
    // This untimed query checks that the route is complete and also gives `path` its storage,
    // which the timed queries reuse.
    if (!query.FindPath(start, end, path) || path.partial)
        state.SkipWithError("no full path across the level");
    // Before the counter: adding one allocates.
    state.counters["points"] = static_cast<double>(path.points.size());
    AllocationCounter allocations(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(query.FindPath(start, end, path));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(PathAcrossTheLevel)->Unit(benchmark::kMicrosecond);

void PathBetweenRandomPoints(benchmark::State& state) {
    NavMeshQuery query(Mesh());
    // The fixed seed repeats the same pairs on each run, so timings can be compared. The range
    // stays half a metre inside the outer walls' centre lines.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-kHalf + 0.5f, kHalf - 0.5f);
    std::vector<std::pair<glm::vec3, glm::vec3>> pairs;
    while (pairs.size() < 512) {
        // A random point may land inside a wall or crate, so it is moved to the mesh first. If
        // either lookup finds nothing the pair is dropped and drawn again, until there are 512.
        const auto a = query.NearestPoint({coordinate(random), 0, coordinate(random)});
        const auto b = query.NearestPoint({coordinate(random), 0, coordinate(random)});
        if (a && b) pairs.emplace_back(*a, *b);
    }
    NavPath path;
    // Routes differ in length here, so room for the longest is reserved up front; otherwise a
    // longer route later in the run could grow the vector and count as an allocation.
    path.points.reserve(NavMeshQuery::kMaxPathPoints);
    std::size_t next = 0;
    AllocationCounter allocations(state);
    for (auto _ : state) {
        const auto& [start, end] = pairs[next];
        next = (next + 1) % pairs.size();
        benchmark::DoNotOptimize(query.FindPath(start, end, path));
    }
}
BENCHMARK(PathBetweenRandomPoints)->Unit(benchmark::kMicrosecond);

void PartialPathToTheIsland(benchmark::State& state) {
    NavMeshQuery query(Mesh());
    NavPath path;
    const glm::vec3 start(-17, 0, -17);
    const glm::vec3 island(kHalf + 6, 0, 0);
    // An unreachable goal still counts as success for FindPath, with `partial` set; a false result
    // or a full path would both mean the island is not set up as intended.
    if (!query.FindPath(start, island, path) || !path.partial) state.SkipWithError("expected a partial path");
    AllocationCounter allocations(state);
    for (auto _ : state) benchmark::DoNotOptimize(query.FindPath(start, island, path));
}
BENCHMARK(PartialPathToTheIsland)->Unit(benchmark::kMicrosecond);

void NearestPoint(benchmark::State& state) {
    NavMeshQuery query(Mesh());
    AllocationCounter allocations(state);
    float x = -18;
    for (auto _ : state) {
        benchmark::DoNotOptimize(query.NearestPoint({x, 1, 3.3f}));
        // Sweeps x from -18 in steps of 0.37, so lookups land in different places; after 98 steps
        // it reaches 18.26 and starts over.
        x = x > 18 ? -18 : x + 0.37f;
    }
}
BENCHMARK(NearestPoint);

// Twenty chasing enemies ask again every frame; one answering pass delivers their paths.
void ChaseFrameOfSeekers(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    auto clock = std::make_shared<engine::loop::VirtualClock>(1.0 / 60);
    engine::loop::FrameLoop loop(engine::loop::FrameLoopOptions{clock, 1.0f / 50, 8});
    engine::loop::FrameLoop::CurrentGuard guard(loop);
    engine::scene::SceneManager scenes(loop);
    engine::navigation::NavigationWorld world(loop, scenes);
    // The mesh has to be in place before the first requests are answered. The loop is never run
    // here: requests are answered only by the direct calls below.
    world.SetNavMesh(Mesh());
    std::vector<engine::navigation::Seeker*> seekers;
    std::size_t answered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        auto& seeker = scenes.CreateGameObject("enemy").AddComponent<engine::navigation::Seeker>();
        seeker.AddPathCallback([&answered](const NavPath&) { ++answered; });
        seekers.push_back(&seeker);
    }
    auto askAll = [&](float offset) {
        for (std::size_t i = 0; i < count; ++i) {
            // Eight lanes from x = -17 to 14.5, 4.5 m apart. With 20 seekers the lanes repeat, so
            // seekers 0, 8 and 16 ask for the same path.
            const float lane = -17 + static_cast<float>(i % 8) * 4.5f;
            seekers[i]->StartPath({lane, 0, -17}, {17 - offset, 0, 17});
        }
    };
    // One untimed round, so storage that grows on first use is not counted against the steady
    // frames.
    askAll(0);
    world.AnswerPendingRequests();
    float offset = 0;
    state.counters["paths"] = static_cast<double>(count);
    AllocationCounter allocations(state);
    for (auto _ : state) {
        // The goal moves 0.1 m per iteration and jumps back once past 3, so consecutive frames
        // never ask for the same path.
        offset = offset > 3 ? 0 : offset + 0.1f;
        askAll(offset);
        world.AnswerPendingRequests();
    }
    benchmark::DoNotOptimize(answered);
}
BENCHMARK(ChaseFrameOfSeekers)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
