// A frame of play: the whole game headless on the virtual clock (no rendering), in the gameplay
// scene reached the way the game reaches it, with the level the case asks for in place of the
// authored one. Timed in CPU time per frame, with the heap allocations of a steady frame (target 0)
// and what the level held while it ran. The minute's autosave is no steady frame: its frames and
// their allocations are reported apart ("autosaves", "allocs/autosave").
//
//   TestRoom          the test level: the test room, the player at its start and its two guards
//                     at their posts (target under 200 µs)
//   Level01           the authored first level with its patrolling enemies (target under 200 µs)
//   TestRoomEnemies/N the test level with N guards in all, the others standing on the room's
//                     floor (target 100 under 2 ms, growing linearly)
//   YardEnemies/N     the same with the others in a yard behind the room, spaced as widely
//                     whatever their number: what N costs without the crowding of one room
//                     (target 100 under 2 ms, growing linearly)
//
// Everyone stays at peace on purpose, the player facing the south wall and seeing nobody, no guard
// seeing the player: a shot spawns a bullet, a casing and blood, which is play changing, not a
// steady frame. The counters say whether it held ("patrolling" equals "enemies"). The allocation
// counter sees operator new only, not malloc (Bullet's own memory, exceptions).

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/AllocationCounting.h"
#include "engine/device/Console.h"
#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/services/LocalSecrets.h"
#include "engine/services/Services.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/probes/LoadingTimeService.h"
#include "game/gameplay/enemies/EnemyInitializer.h"
#include "game/gameplay/enemies/EnemyPresenter.h"
#include "game/gameplay/enemies/EnemyState.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/projectiles/ProjectileView.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/startup/GameRuntime.h"
#include "game/startup/ISceneManagementService.h"
#include "game/startup/SceneManagementService.h"
#include "game/startup/backend/FirebaseService.h"

namespace {

using namespace qf;
namespace fs = std::filesystem;

const fs::path kSourceContent = GameRuntime::DefaultContentRoot({});
constexpr const char* kLevel01 = "templates/gameplay/Level01.json";
constexpr const char* kBenchLevel = "templates/bench/BenchLevel.json";
// Long enough for the scene switch's overlay to be gone, the ragdolls and controllers to have
// settled and every pool and cache of the level to have reached its size.
constexpr int kWarmUpFrames = 300;

struct Post {
    float x, z, yaw;
};

// The test level's guards at their authored posts.
const std::vector<Post> kTestLevelGuards{{-5, 8, 180}, {5, 6, 200}};

// The test room's cover, as authored: centre and half extent on the floor.
struct Box {
    float x, z, halfX, halfZ;
};
const Box kCover[] = {{-3, 4, 0.8f, 0.4f}, {3.5f, 6.5f, 0.4f, 0.8f}, {-1, 9, 1.2f, 0.4f}};

bool Clear(float x, float z) {
    constexpr float kRoom = 0.45f;  // a character's radius and a little
    for (const Box& box : kCover) {
        if (std::abs(x - box.x) < box.halfX + kRoom && std::abs(z - box.z) < box.halfZ + kRoom) return false;
    }
    for (const Post& guard : kTestLevelGuards) {
        if (std::hypot(x - guard.x, z - guard.z) < 1) return false;
    }
    return std::hypot(x, z) >= 1;
}

// The test level's two guards, then guards on the room's floor north of the player, who faces
// the south wall: a grid of 1.2 by 1 m clear of the cover, every guard facing north, away from
// the player.
std::vector<Post> RoomPosts(int count) {
    std::vector<Post> posts = kTestLevelGuards;
    for (int row = 0; row < 11 && static_cast<int>(posts.size()) < count; ++row) {
        for (int column = 0; column < 13 && static_cast<int>(posts.size()) < count; ++column) {
            const float x = -7.2f + 1.2f * static_cast<float>(column);
            const float z = 1.0f + static_cast<float>(row);
            if (Clear(x, z)) posts.push_back({x, z, 0});
        }
    }
    if (static_cast<int>(posts.size()) < count) throw std::invalid_argument("too many guards for the room");
    return posts;
}

// The test level's two guards, and the others in a yard behind the room's south wall, ten
// abreast at 2.4 by 2 m facing south: as many neighbours per guard whatever their number.
constexpr int kYardColumns = 10;
std::vector<Post> YardPosts(int count) {
    std::vector<Post> posts = kTestLevelGuards;
    for (int i = 0; static_cast<int>(posts.size()) < count; ++i) {
        posts.push_back({-10.8f + 2.4f * static_cast<float>(i % kYardColumns),
                         -7.5f - 2.0f * static_cast<float>(i / kYardColumns), 180});
    }
    return posts;
}

// The test level (the room, the player as "player" for the scene's references, the guards), with
// the player turned to the south wall: as authored it opens with a shot at the guard in its view.
// With a yard, the yard's floor south of the room.
std::string BenchLevel(const std::vector<Post>& posts, bool withYard) {
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    children.push_back({{"id", "room"}, {"template", "templates/gameplay/TestRoom.json"}});
    children.push_back({{"id", "player"},
                        {"template", "templates/characters/Player.json"},
                        {"transform", {{"rotation", {0, 180, 0}}}}});
    if (withYard) {
        const float depth = 2.0f * static_cast<float>((posts.size() + kYardColumns - 1) / kYardColumns) + 3;
        children.push_back(
            {{"name", "YardFloor"},
             {"tag", "Floor"},
             {"transform", {{"position", {0, -0.5f, -6.2f - depth / 2}}, {"scale", {26, 1, depth}}}},
             {"components", {{{"type", "BoxCollider"}}}}});
    }
    for (std::size_t i = 0; i < posts.size(); ++i) {
        const Post& post = posts[i];
        children.push_back(
            {{"template", "templates/gameplay/Enemy.json"},
             {"name", "Guard" + std::to_string(i)},
             {"transform", {{"position", {post.x, 0, post.z}}, {"rotation", {0, post.yaw, 0}}}}});
    }
    nlohmann::ordered_json level = {
        {"objects", {{{"id", "level"}, {"name", "BenchLevel"}, {"children", children}}}}};
    return level.dump(1);
}

// A copy of the authored content whose gameplay scene loads `levelTemplate` as its level.
class Content {
  public:
    Content(const fs::path& root, const std::string& levelTemplate, const std::string& levelText)
        : _root(root / "content") {
        fs::copy(kSourceContent, _root, fs::copy_options::recursive);
        if (!levelText.empty()) {
            fs::create_directories((_root / levelTemplate).parent_path());
            std::ofstream(_root / levelTemplate, std::ios::binary) << levelText;
        }
        const fs::path scene = _root / "scenes/Gameplay.json";
        std::ifstream in(scene, std::ios::binary);
        nlohmann::ordered_json gameplay = nlohmann::ordered_json::parse(in, nullptr, true, true);
        bool replaced = false;
        for (auto& object : gameplay["objects"]) {
            if (object.value("id", "") == "level") {
                object["template"] = levelTemplate;
                replaced = true;
            }
        }
        if (!replaced) throw std::runtime_error("the gameplay scene has no object with the id \"level\"");
        std::ofstream(scene, std::ios::binary | std::ios::trunc) << gameplay.dump(1);
    }

    const fs::path& Root() const { return _root; }

  private:
    fs::path _root;
};

// The game on a device of its own that gave consent before, in the gameplay scene.
class Gameplay {
  public:
    Gameplay(const std::string& levelTemplate, const std::string& levelText) {
        std::string pattern = (fs::temp_directory_path() / "qf-bench-gameplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _folder = pattern;
        _content = std::make_unique<Content>(_folder, levelTemplate, levelText);
        engine::device::DataFolder::SetOverride(_folder / "data");
        engine::device::DataFolder::SetBackendOverride(_folder / "backend");
        engine::device::PreferenceStore::ConfigureInstance(_folder / "data");
        engine::device::DeviceInfo::ConfigureInstance(_folder / "data");
        engine::services::LocalSecrets::SetInstance({});
        engine::services::Services::Reset();
        engine::services::Services::UseLocal(_folder / "backend", "bench-device");
        LoadingTimeService::ResetWasTrackedForTests();
        FirebaseService::ResetProcessHandlesForTests();
        PreferencesManager::Instance()->SetGdprAccepted(true);
        PreferencesManager::Instance()->Save();

        GameRuntimeOptions options;
        options.Headless = true;
        options.FixedDeltaTime = 1.0 / 60.0;
        options.ContentRoot = _content->Root();
        _game = std::make_unique<GameRuntime>(options);
        _game->Start();
        if (!_game->RunUntil([&] { return Settled(SceneIndex::Main); }, 900))
            throw std::runtime_error("the main scene never came");
        Service()->SwitchToGameplayScene();
        if (!_game->RunUntil([&] { return Settled(SceneIndex::Gameplay); }, 900))
            throw std::runtime_error("the gameplay scene never came");
        _game->RunFrames(kWarmUpFrames);
        _saveWatch = _game->RootContainer()->Resolve<ISavegameService>()->OnBeforeSave()->Subscribe(
            [this](const engine::rx::Unit&) { ++_saves; });
    }

    ~Gameplay() {
        _saveWatch->Dispose();
        _game->NotifyQuit();
        _game.reset();
        engine::services::Services::Reset();
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    void Frame() { _game->Loop().RunFrame(); }
    // Saves of the savegame since the warm-up.
    std::size_t Saves() const { return _saves; }

    void Report(benchmark::State& state) {
        const auto* initializer = Initializer();
        int enemies = 0;
        int patrolling = 0;
        if (initializer) {
            for (const auto& presenter : initializer->Presenters()) {
                ++enemies;
                if (presenter->Machine()->State() == EnemyState::Patrol) ++patrolling;
            }
        }
        state.counters["enemies"] = enemies;
        state.counters["patrolling"] = patrolling;
        state.counters["bullets"] =
            static_cast<double>(_game->Scenes().FindObjectsOfType<ProjectileView>().size());
        const auto* player = _game->Scenes().FindObjectOfType<PlayerView>();
        state.counters["player_alive"] = player && player->IsAlive() ? 1 : 0;
    }

    bool StillInGameplay() { return ActiveIndex() == static_cast<int>(SceneIndex::Gameplay); }

  private:
    std::shared_ptr<SceneManagementService> Service() {
        return std::dynamic_pointer_cast<SceneManagementService>(
            _game->RootContainer()->Resolve<ISceneManagementService>());
    }
    int ActiveIndex() {
        auto* active = _game->Scenes().GetActiveScene();
        return active ? active->BuildIndex() : -1;
    }
    bool Settled(SceneIndex index) {
        if (!_game->Startup().Finished || !_game->RootContainer()) return false;
        auto service = Service();
        return service && !service->IsLoading() && ActiveIndex() == static_cast<int>(index);
    }
    const EnemyInitializer* Initializer() {
        auto* scene = _game->Scenes().GetSceneByIndex(static_cast<int>(SceneIndex::Gameplay));
        if (!scene || !scene->Container()) return nullptr;
        return scene->Container()->Resolve<EnemyInitializer>().get();
    }

    fs::path _folder;
    std::unique_ptr<Content> _content;
    std::unique_ptr<GameRuntime> _game;
    engine::rx::DisposablePtr _saveWatch;
    std::size_t _saves = 0;
};

// One game at a time (the engine keeps current loops and services), kept while the benchmark
// library calls the same case again to size its run.
std::string currentKey;
std::unique_ptr<Gameplay> current;

Gameplay& GameFor(const std::string& key, const std::string& levelTemplate, const std::string& levelText) {
    if (!current || currentKey != key) {
        current.reset();
        current = std::make_unique<Gameplay>(levelTemplate, levelText);
        currentKey = key;
    }
    return *current;
}

void RunFrames(benchmark::State& state, Gameplay& game) {
    // How often it happens tells a steady cost from a rare event. The minute's autosave writes
    // the whole savegame as JSON: its frames are counted apart, not as steady frames.
    std::size_t allocatingFrames = 0;
    std::size_t steadyAllocations = 0;
    std::size_t saveAllocations = 0;
    const std::size_t savesBefore = game.Saves();
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount.load(std::memory_order_relaxed);
        const std::size_t saves = game.Saves();
        game.Frame();
        const std::size_t allocated = bench::allocationCount.load(std::memory_order_relaxed) - before;
        if (game.Saves() != saves) {
            saveAllocations += allocated;
        } else {
            steadyAllocations += allocated;
            if (allocated != 0) ++allocatingFrames;
        }
    }
    const std::size_t autosaves = game.Saves() - savesBefore;
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(steadyAllocations), benchmark::Counter::kAvgIterations);
    state.counters["allocating_frames"] =
        benchmark::Counter(static_cast<double>(allocatingFrames), benchmark::Counter::kAvgIterations);
    state.counters["autosaves"] = static_cast<double>(autosaves);
    state.counters["allocs/autosave"] =
        autosaves == 0 ? 0.0 : static_cast<double>(saveAllocations) / static_cast<double>(autosaves);
    game.Report(state);
    if (!game.StillInGameplay()) state.SkipWithError("the game left the gameplay scene");
}

void TestRoom(benchmark::State& state) {
    engine::device::ScopedConsoleCapture quiet;
    RunFrames(state, GameFor("room2", kBenchLevel, BenchLevel(RoomPosts(2), false)));
}
BENCHMARK(TestRoom)->Unit(benchmark::kMicrosecond);

void Level01(benchmark::State& state) {
    if (!fs::exists(kSourceContent / kLevel01)) {
        state.SkipWithError("content/templates/gameplay/Level01.json is not authored yet");
        return;
    }
    engine::device::ScopedConsoleCapture quiet;
    RunFrames(state, GameFor("level01", kLevel01, ""));
}
BENCHMARK(Level01)->Unit(benchmark::kMicrosecond);

void TestRoomEnemies(benchmark::State& state) {
    engine::device::ScopedConsoleCapture quiet;
    const int guards = static_cast<int>(state.range(0));
    RunFrames(state,
              GameFor("room" + std::to_string(guards), kBenchLevel, BenchLevel(RoomPosts(guards), false)));
    state.SetComplexityN(guards);
}
BENCHMARK(TestRoomEnemies)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

void YardEnemies(benchmark::State& state) {
    engine::device::ScopedConsoleCapture quiet;
    const int guards = static_cast<int>(state.range(0));
    RunFrames(state,
              GameFor("yard" + std::to_string(guards), kBenchLevel, BenchLevel(YardPosts(guards), true)));
    state.SetComplexityN(guards);
}
BENCHMARK(YardEnemies)
    ->Arg(10)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Before the statics the game leans on are destroyed.
    current.reset();
    benchmark::Shutdown();
    return 0;
}
