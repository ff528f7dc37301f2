/*
 * Takes the program from its arguments to its exit code. The data folders are settled before the
 * stores that live in them are configured; then the runtime is built, the local services, signal
 * handlers and optional bot are connected to it, and the loop runs for a counted number of frames
 * or until it is asked to quit. The services are reset and the preferences saved after the runtime
 * has been destroyed. A failed start-up, screenshot or bot run makes the exit code non-zero.
 */
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"
#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/LocalNotifications.h"
#include "engine/device/PreferenceStore.h"
#include "engine/render/StoreConfirmationDialog.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/LocalSecrets.h"
#include "engine/services/Services.h"
#include "engine/services/SignInPrompt.h"
#include "engine/task/UnobservedError.h"
#include "game/foundation/Random.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/logging/Logger.h"
#include "game/persistence/savegame/SavegameConstants.h"
#include "game/shop/purchase/StorePurchaseService.h"
#include "game/startup/GameRuntime.h"

namespace {

// A signal handler may do little more than set a flag of this type, so the real work waits for the
// loop's Input phase.
volatile std::sig_atomic_t quitSignalled = 0;

void OnQuitSignal(int) { quitSignalled = 1; }

// Tests only whether a variable exists; one set to an empty value still counts as a display.
bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// QF_CONTENT_DIR wins; else content/ beside the binary, else the source tree's.
std::filesystem::path ContentRoot(const char* argv0) {
    // An empty value is treated as unset, since it would otherwise make the content root an empty
    // path.
    if (const char* overridden = std::getenv("QF_CONTENT_DIR"); overridden && *overridden) return overridden;
    std::error_code error;
    // The link names the running binary even when it was found through PATH, where argv[0] may be
    // a bare name. The error code keeps an unreadable link from throwing, and argv[0] then has to
    // do.
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) executable = argv0;
    return qf::GameRuntime::DefaultContentRoot(executable);
}

// Our files in the data folder are written through temporary files; a write killed mid-way leaves
// one behind, which nothing would ever remove.
void RemoveLeftoverTemporaryFiles() {
    // The clean-up is given these names only, so another file written the same way into this
    // folder needs its name added here.
    const std::vector<std::string> names = {
        std::filesystem::path(qf::SavegameConstants::SavegameFilePath()).filename().string(),
        std::filesystem::path(qf::SavegameConstants::SavegameBackupPath()).filename().string(),
        engine::device::PreferenceStore::FileName,
        engine::device::DeviceInfo::DeviceIdFileName,
        engine::device::DataFolder::CheckFileName,
    };
    for (const auto& removed :
         engine::device::AtomicFile::RemoveLeftoverTemporaries(engine::device::DataFolder::Path(), names)) {
        engine::device::Console::Info("Removed " + removed.string() +
                                      ", left behind by an interrupted write");
    }
}

// An exception_ptr can only be looked into by rethrowing it. The pointer must not be null, which
// main checks before calling.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return qf::DescribeException(exception);
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = qf::app::ParseCommandLine(argc, argv);
    // No options means the run ends here, with 0 after --help or --version and an error code after
    // a bad argument.
    if (!parsed.Options) return parsed.ExitCode;
    const auto& options = *parsed.Options;

    // The overrides come first because the folder check and the paths handed out below depend on
    // them.
    if (!options.DataDir.empty()) engine::device::DataFolder::SetOverride(options.DataDir);
    if (!options.BackendDir.empty()) engine::device::DataFolder::SetBackendOverride(options.BackendDir);
    // A folder the game cannot write would lose every save of the session: refuse it now.
    if (auto problem = engine::device::DataFolder::CheckFolders()) {
        engine::device::Console::Error(*problem);
        return EXIT_FAILURE;
    }
    // Done before the stores below are configured, so none of them can have a temporary file of
    // its own in use yet.
    RemoveLeftoverTemporaryFiles();
    engine::device::PreferenceStore::ConfigureInstance(engine::device::DataFolder::Path());
    engine::device::DeviceInfo::ConfigureInstance(engine::device::DataFolder::Path());
    engine::device::LocalNotificationCentre::ConfigureInstance(engine::device::DataFolder::Path());
    // Seeded before the runtime is built, so that random numbers drawn during its construction
    // repeat as well.
    if (options.Seed) qf::Random::Shared().SetSeed(*options.Seed);

    // Rethrowing recovers the type: standard exceptions are logged with their details, anything
    // else with a fixed text.
    engine::task::SetUnobservedErrorHandler([](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            qf::Logger::Exception(exception, "Task");
        } catch (...) {
            qf::Logger::Error("Unknown error in a task", "", "Task");
        }
    });

    const std::filesystem::path contentRoot = ContentRoot(argv[0]);
    engine::services::LocalSecrets::ConfigureInstance(contentRoot / "config" /
                                                      engine::services::LocalSecrets::FileName);

    qf::GameRuntimeOptions runtimeOptions;
    const bool displayFound = HasDisplay();
    // A missing display forces a headless run even when none was asked for.
    runtimeOptions.Headless = options.Headless || !displayFound;
    runtimeOptions.FixedDeltaTime = options.FixedDeltaTime;
    // Only a counted run is repeatable; one that runs until stopped keeps to the wall clock.
    runtimeOptions.HeadlessRealTime = !options.Frames;
    runtimeOptions.ContentRoot = contentRoot;
    if (options.SafeArea) {
        runtimeOptions.SafeArea = engine::device::SafeAreaInsets{
            options.SafeArea->Left, options.SafeArea->Top, options.SafeArea->Right, options.SafeArea->Bottom};
    }

    // Declared outside the try block because the game and the bot are gone by the time the exit
    // code is chosen.
    std::exception_ptr startupError;
    bool screenshotFailed = false;
    bool autoplayFailed = false;
    try {
        qf::GameRuntime game(runtimeOptions);
        engine::loop::FrameLoop& loop = game.Loop();
        // A counted run ends by itself, so only an open-ended one gets the hint about Ctrl-C.
        if (game.IsHeadless() && !options.Frames) {
            // Asked for, or a window that could not be opened has said why already.
            const bool forWantOfDisplay = !options.Headless && !displayFound;
            engine::device::Console::Info(
                forWantOfDisplay
                    ? "No display was found, so Quiet Floors runs headless; press Ctrl-C to end it."
                    : "Quiet Floors runs headless; press Ctrl-C to end it.");
        }
        // The journals of the local services carry the frame clock, so a headless run repeats.
        engine::services::Services::UseLocal(engine::device::DataFolder::BackendPath(),
                                             engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier(),
                                             [&loop] { return loop.UtcNow(); });
        engine::services::Services::SetStoreDefaultPrices(qf::ReadDefaultStorePrices(contentRoot));
        // Headless runs answer the store's confirm step from its script.
        if (engine::render::Window* window = game.Render().GetWindow()) {
            engine::services::Services::Store()->SetConfirmation(
                std::make_shared<engine::render::StoreConfirmationDialog>(window->Handle()));
        }

        // Windowed, the game-services sign-in asks the player; headless it follows the backend script.
        engine::services::SignInPrompt signInPrompt;
        engine::rx::DisposablePtr drawSignInPrompt;
        if (!game.IsHeadless()) {
            // The prompt can only be given to the local implementation; with any other the cast
            // yields null and no drawing handler is added.
            if (auto gameServices = std::dynamic_pointer_cast<engine::services::LocalGameServices>(
                    engine::services::Services::GameServices())) {
                gameServices->SetPrompt(signInPrompt.AsPrompt());
                drawSignInPrompt =
                    loop.AddHandler(engine::loop::Phase::Render, engine::render::RenderOrder::Gui - 1,
                                    [&signInPrompt] { signInPrompt.Draw(); });
            }
        }

        std::signal(SIGINT, OnQuitSignal);
        std::signal(SIGTERM, OnQuitSignal);
        // Looks at the flag once a frame, so the quit is requested from within the loop and not
        // from the signal handler.
        auto quitOnSignal = loop.AddHandler(engine::loop::Phase::Input, [&loop] {
            if (quitSignalled) loop.RequestQuit();
        });
        // Declared after the game and therefore destroyed before it: the bot's destructor still
        // has handlers to take out of the game's loop.
        std::unique_ptr<qf::app::AutoplayBot> bot;
        if (options.Autoplay) bot = std::make_unique<qf::app::AutoplayBot>(game);
        if (!options.ScreenshotFile.empty()) {
            std::optional<std::uint64_t> frame;
            // With --frames 120 the picture is requested for frame 120; without a count no frame
            // is named.
            if (options.Frames) frame = static_cast<std::uint64_t>(*options.Frames);
            screenshotFailed = !game.Render().RequestScreenshot(options.ScreenshotFile, frame);
        }

        game.Start();
        if (options.Frames) {
            game.RunFrames(*options.Frames);
        } else {
            game.RunUntilQuit();
        }
        game.NotifyQuit();
        // The summary and the verdict are read here because the bot does not outlive this block.
        if (bot) {
            std::cout << bot->Summary() << std::endl;
            autoplayFailed = bot->Failed();
        }
        startupError = game.StartupError();
        // An accepted request does not prove that a file exists, so the final status decides. A
        // run that ended before the picture was written counts as failed too.
        if (!options.ScreenshotFile.empty() &&
            game.Render().Screenshot() != engine::render::ScreenshotStatus::Written) {
            screenshotFailed = true;
        }
        quitOnSignal->Dispose();
    } catch (const std::exception& error) {
        engine::device::Console::Error("Quiet Floors could not run: " + qf::DescribeException(error));
        return EXIT_FAILURE;
    }
    engine::services::Services::Reset();
    // Saved after the game's destruction, so preferences changed while it shuts down are kept as
    // well.
    engine::device::PreferenceStore::Instance().Save();

    // This error is read from the runtime instead of being caught above, so the loop may have
    // ended normally and the run still counts as failed.
    if (startupError) {
        engine::device::Console::Error("The start-up failed: " + Describe(startupError));
        return EXIT_FAILURE;
    }
    return screenshotFailed || autoplayFailed ? EXIT_FAILURE : EXIT_SUCCESS;
}
