// The road to the first frame of play: a cold start of the whole game (engine, contexts, savegame,
// the first load of the main scene behind the start screen) on a device that gave consent before,
// and a switch from the main scene to the gameplay scene behind the loading overlay.
//
// Both run headless on the virtual clock. The cold start counts wall time, since the player waits
// for all of it. The switch counts CPU time on coarse frames, so its authored waits (the overlay
// animations, the one-frame waits) cost a handful of frames and what remains is the switch's own work.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/device/Console.h"
#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/services/LocalSecrets.h"
#include "engine/services/Services.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/probes/LoadingTimeService.h"
#include "game/startup/GameRuntime.h"
#include "game/startup/ISceneManagementService.h"
#include "game/startup/SceneManagementService.h"
#include "game/startup/backend/FirebaseService.h"

namespace {

using namespace qf;
namespace fs = std::filesystem;

// A device of its own: a data folder that already holds consent and a savegame.
class Device {
  public:
    Device() {
        std::string pattern = (fs::temp_directory_path() / "qf-bench-startup-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _root = pattern;
        engine::device::DataFolder::SetOverride(_root / "data");
        engine::device::DataFolder::SetBackendOverride(_root / "backend");
        engine::device::PreferenceStore::ConfigureInstance(_root / "data");
        engine::device::DeviceInfo::ConfigureInstance(_root / "data");
        engine::services::LocalSecrets::SetInstance({});
        PreferencesManager::Instance()->SetGdprAccepted(true);
        PreferencesManager::Instance()->Save();
    }
    ~Device() {
        engine::services::Services::Reset();
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }

    // As a new process would find it.
    void NewProcess() const {
        engine::services::Services::Reset();
        engine::services::Services::UseLocal(_root / "backend", "bench-device");
        LoadingTimeService::ResetWasTrackedForTests();
        FirebaseService::ResetProcessHandlesForTests();
    }

    static GameRuntimeOptions Options(double fixedDeltaTime) {
        GameRuntimeOptions options;
        options.Headless = true;
        options.FixedDeltaTime = fixedDeltaTime;
        options.ContentRoot = GameRuntime::DefaultContentRoot({});
        return options;
    }

  private:
    fs::path _root;
};

bool OnMain(GameRuntime& game) {
    auto* active = game.Scenes().GetActiveScene();
    return game.Startup().Finished && active && active->BuildIndex() == static_cast<int>(SceneIndex::Main);
}

void BM_ColdStartToMainScene(benchmark::State& state) {
    engine::device::ScopedConsoleCapture quiet;
    Device device;
    {
        // The first start writes the savegame that the measured starts load.
        device.NewProcess();
        GameRuntime first(Device::Options(1.0 / 60.0));
        first.Start();
        if (!first.RunUntil([&] { return OnMain(first); }, 600)) state.SkipWithError("no main scene");
    }
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        device.NewProcess();
        state.ResumeTiming();
        auto game = std::make_unique<GameRuntime>(Device::Options(1.0 / 60.0));
        game->Start();
        const int before = static_cast<int>(game->Loop().FrameCount());
        if (!game->RunUntil([&] { return OnMain(*game); }, 600)) state.SkipWithError("no main scene");
        frames = static_cast<int>(game->Loop().FrameCount()) - before;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ColdStartToMainScene)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_MainToGameplaySwitch(benchmark::State& state) {
    engine::device::ScopedConsoleCapture quiet;
    Device device;
    device.NewProcess();
    // Quarter-second frames: the authored waits take a few frames instead of a second's worth.
    GameRuntime game(Device::Options(0.25));
    game.Start();
    if (!game.RunUntil([&] { return OnMain(game); }, 600)) state.SkipWithError("no main scene");
    auto service = std::dynamic_pointer_cast<SceneManagementService>(
        game.RootContainer()->Resolve<ISceneManagementService>());

    int frames = 0;
    for (auto _ : state) {
        const int before = static_cast<int>(game.Loop().FrameCount());
        service->SwitchToGameplayScene();
        game.RunUntil(
            [&] {
                auto* active = game.Scenes().GetActiveScene();
                return !service->IsLoading() && active &&
                       active->BuildIndex() == static_cast<int>(SceneIndex::Gameplay);
            },
            200);
        frames = static_cast<int>(game.Loop().FrameCount()) - before;

        state.PauseTiming();
        service->SwitchToMainScene();
        game.RunUntil([&] { return !service->IsLoading(); }, 200);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_MainToGameplaySwitch)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
