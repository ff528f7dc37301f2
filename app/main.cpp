#include <csignal>
#include <cstdlib>
#include <memory>

#include "app/CommandLine.h"
#include "engine/device/Console.h"
#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/task/UnobservedError.h"
#include "game/foundation/Logger.h"
#include "game/foundation/Random.h"

namespace {

volatile std::sig_atomic_t quitSignalled = 0;

void OnQuitSignal(int) { quitSignalled = 1; }

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

}  // namespace

int main(int argc, char** argv) {
    auto parsed = qf::app::ParseCommandLine(argc, argv);
    if (!parsed.Options) return parsed.ExitCode;
    const auto& options = *parsed.Options;

    if (!options.DataDir.empty()) engine::device::DataFolder::SetOverride(options.DataDir);
    if (!options.BackendDir.empty()) engine::device::DataFolder::SetBackendOverride(options.BackendDir);
    engine::device::PreferenceStore::ConfigureInstance(engine::device::DataFolder::Path());
    engine::device::DeviceInfo::ConfigureInstance(engine::device::DataFolder::Path());
    if (options.Seed) qf::Random::Shared().SetSeed(*options.Seed);

    engine::task::SetUnobservedErrorHandler([](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            qf::Logger::Exception(exception, "Task");
        } catch (...) {
            qf::Logger::Error("Unknown error in a task", "", "Task");
        }
    });

    // There is no window yet: the game always runs headless on the virtual clock.
    const bool headless = true;
    if (!options.Headless && HasDisplay()) {
        engine::device::Console::Warning("The windowed mode is not available yet; running headless.");
    }

    engine::loop::FrameLoopOptions loopOptions;
    if (headless) loopOptions.clock = std::make_shared<engine::loop::VirtualClock>(options.FixedDeltaTime);
    engine::loop::FrameLoop loop(loopOptions);
    engine::loop::FrameLoop::CurrentGuard current(loop);
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    auto quitOnSignal = loop.AddHandler(engine::loop::Phase::Input, [&loop] {
        if (quitSignalled) loop.RequestQuit();
    });

    if (options.Frames) {
        loop.Run(*options.Frames);
        loop.NotifyQuit();
    } else {
        loop.RunUntilQuit();
    }
    engine::device::PreferenceStore::Instance().Save();
    return EXIT_SUCCESS;
}
