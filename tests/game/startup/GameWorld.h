/*
 * Runs the whole game inside a test process on temporary data and backend folders, then lets tests
 * wait for a scene, press UI by path and read back what the game wrote. Boot points the engine's
 * process-wide services at those folders before it builds the runtime, and Shutdown takes the
 * runtime down before it resets those services. Accessors that go through the runtime need a Boot
 * first, while the journal and preference readers go by the folders alone and so also work after
 * Shutdown. The recording blockers belong to the world, not to one boot, so their counts carry
 * over from boot to boot.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/LocalNotifications.h"
#include "engine/device/PreferenceStore.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/IBackend.h"
#include "engine/services/Journal.h"
#include "engine/services/LocalAttribution.h"
#include "engine/services/LocalBackend.h"
#include "engine/services/LocalSecrets.h"
#include "engine/services/Services.h"
#include "engine/ui/UiTesting.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/probes/LoadingTimeService.h"
#include "game/persistence/savegame/ISavegameService.h"
#include "game/startup/GameRuntime.h"
#include "game/startup/SceneManagementService.h"
#include "game/startup/backend/FirebaseService.h"
#include "game/startup/composition/SavegameContextView.h"
#include "game/startup/consent/GdprPanelView.h"
#include "game/ui/blockers/IRaycastBlockerService.h"
#include "game/ui/blockers/IRaycastMaskBlockerService.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace qf::startup_testing {

inline std::filesystem::path AuthoredContent() { return std::filesystem::path(QF_SOURCE_DIR) / "content"; }

// Nullopt means the file could not be opened; an empty file gives an empty string. Binary mode
// keeps line endings exactly as written.
inline std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Replaces earlier content. The stream is a temporary, so it is flushed and closed when the
// statement ends and a read straight afterwards sees the text.
inline void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Both blockers in one, recording what scene switching asks of them.
class RecordingBlockers : public IRaycastBlockerService, public IRaycastMaskBlockerService {
  public:
    using Interfaces = std::tuple<IRaycastBlockerService, IRaycastMaskBlockerService>;

    // The handle is just the new count, so handles can repeat: Block, Block, Remove(1), Block
    // returns 1, 2 and then 2 again. Remove(int) ignores its argument and only counts down.
    int Block() override {
        ++held;
        return held;
    }
    void Remove(int) override { --held; }
    // The count drops to zero before the event goes out, so a listener that asks IsBlocked gets
    // false.
    void ClearAll() override {
        held = 0;
        if (onEvent) onEvent("blockers-cleared");
    }
    bool IsBlocked() const override { return held > 0; }
    // The mask is a flag, not a count: one Remove() ends it however many times Block was called.
    void Block(engine::ui::RectTransform&) override { masked = true; }
    void Remove() override {
        masked = false;
        if (onEvent) onEvent("mask-removed");
    }

    int held = 0;
    bool masked = false;
    // Optional. Set it to record when the blockers are released relative to other events of a
    // scene switch.
    std::function<void(const std::string&)> onEvent;
};

// A data folder and a backend folder of their own, and the whole game over the authored content,
// headless on the virtual clock. Boot and Shutdown may alternate: each boot is a new start of the
// process on the same folders.
class GameWorld {
  public:
    static constexpr const char* AcceptPath = "StartCanvas/ConsentPanel/Window/AcceptButton";
    static constexpr const char* MoreInfoPath = "StartCanvas/ConsentPanel/Window/PrivacyPolicyButton";

    struct Options {
        // True writes the consent into the preferences on every Boot. False writes nothing, so
        // consent saved by an earlier boot on the same folders stays in force.
        bool consentGiven = false;
        std::filesystem::path contentRoot = AuthoredContent();
        double fixedDeltaTime = 1.0 / 60.0;
        // Null: the local backend stand-in in the backend folder.
        std::shared_ptr<engine::services::IBackend> backend;
        bool withBlockers = true;
        // A window when there is a display to open one on; headless otherwise.
        bool window = false;
    };

    static Options WithConsent() {
        Options given;
        given.consentGiven = true;
        return given;
    }

    GameWorld() : GameWorld(Options{}) {}
    // Does not boot. A test can first change the options, hook the blockers or put files such as a
    // savegame into the folders.
    explicit GameWorld(Options options) : options(std::move(options)) {}
    ~GameWorld() { Shutdown(); }

    std::filesystem::path DataPath() const { return folder.Path() / "data"; }
    std::filesystem::path BackendPath() const { return folder.Path() / "backend"; }
    std::filesystem::path MainSavegame() const { return DataPath() / "savegame.json"; }
    std::filesystem::path BackupSavegame() const { return DataPath() / "savegame_backup.json"; }

    // Ends a running game first, so calling it twice is a restart. The folders are kept, which
    // lets the second start find what the first one saved.
    GameRuntime& Boot() {
        Shutdown();
        engine::device::DataFolder::SetOverride(DataPath());
        engine::device::DataFolder::SetBackendOverride(BackendPath());
        engine::device::PreferenceStore::ConfigureInstance(DataPath());
        engine::device::DeviceInfo::ConfigureInstance(DataPath());
        engine::device::LocalNotificationCentre::ConfigureInstance(DataPath());
        engine::services::LocalSecrets::SetInstance({});
        // Clears what an earlier boot set up before this one chooses its backend. A backend given
        // in the options is the same object on every boot; the local one is set up again over the
        // same folder.
        engine::services::Services::Reset();
        if (options.backend) {
            engine::services::Services::SetBackend(options.backend);
        } else {
            engine::services::Services::UseLocal(BackendPath(), "test-device");
        }
        LoadingTimeService::ResetWasTrackedForTests();
        FirebaseService::ResetProcessHandlesForTests();
        // Has to come after the preference store is pointed at the test's folder and before the
        // runtime is built, so that the game finds the consent already given when it starts.
        if (options.consentGiven) {
            PreferencesManager::Instance()->SetGdprAccepted(true);
            PreferencesManager::Instance()->Save();
        }

        GameRuntimeOptions runtimeOptions;
        runtimeOptions.Headless = !options.window;
        runtimeOptions.FixedDeltaTime = options.fixedDeltaTime;
        runtimeOptions.ContentRoot = options.contentRoot;
        if (options.withBlockers) {
            // The lambda copies the shared pointer, so the container gets the very recorder that
            // the test reads through the blockers field.
            runtimeOptions.ExtraRootBindings = [blockers = blockers](engine::di::Container& container) {
                // Over the game's own blockers: a binding whose condition holds wins.
                container.BindInterfacesTo<RecordingBlockers>().FromInstance(blockers).When(
                    [](const engine::di::InjectContext&) { return true; });
            };
        }
        runtime = std::make_unique<GameRuntime>(runtimeOptions);
        runtime->Start();
        return *runtime;
    }

    // Does nothing without a runtime, so Boot and the destructor can both call it at any time.
    void Shutdown() {
        if (!runtime) return;
        // The quit notice needs a live runtime. Preferences are saved only after the runtime is
        // destroyed, so changes made during its teardown reach the file too.
        runtime->NotifyQuit();
        runtime.reset();
        engine::device::PreferenceStore::Instance().Save();
        engine::services::Services::Reset();
        // The backend handles are the process's: a later test must not find this world's.
        FirebaseService::ResetProcessHandlesForTests();
    }

    GameRuntime& Game() { return *runtime; }
    engine::scene::SceneManager& Scenes() { return runtime->Scenes(); }

    // Null when there is no root container or when the bound service is of another class.
    std::shared_ptr<SceneManagementService> SceneService() {
        auto root = runtime->RootContainer();
        if (!root) return nullptr;
        return std::dynamic_pointer_cast<SceneManagementService>(root->Resolve<ISceneManagementService>());
    }
    std::shared_ptr<ISavegameService> Savegames() {
        return runtime->RootContainer()->Resolve<ISavegameService>();
    }

    // Null if the service, the current savegame context or its container is absent, so it can be
    // polled while scenes are still changing.
    std::shared_ptr<engine::di::Container> SavegameContainer() {
        auto service = SceneService();
        auto* view = service ? service->CurrentSavegameContext().Get() : nullptr;
        return view ? view->GetContainer() : nullptr;
    }
    std::shared_ptr<engine::di::Container> SceneContainer(SceneIndex index) {
        auto* scene = Scenes().GetSceneByIndex(static_cast<int>(index));
        return scene ? scene->Container() : nullptr;
    }

    int ActiveSceneIndex() {
        auto* active = Scenes().GetActiveScene();
        return active ? active->BuildIndex() : -1;
    }
    bool IsLoaded(SceneIndex index) { return Scenes().GetSceneByIndex(static_cast<int>(index)) != nullptr; }
    // Being active is not enough: with Main active but the Loading scene not yet unloaded this is
    // still false. Root and Loading themselves can therefore never count as settled.
    bool Settled(SceneIndex index) {
        auto service = SceneService();
        return service && !service->IsLoading() && ActiveSceneIndex() == static_cast<int>(index) &&
               !IsLoaded(SceneIndex::Root) && !IsLoaded(SceneIndex::Loading);
    }
    // At the default step of 1/60 s, 600 frames are ten seconds of game time; another
    // fixedDeltaTime changes that span.
    bool RunUntilSettled(SceneIndex index, int maxFrames = 600) {
        return runtime->RunUntil([this, index] { return Settled(index); }, maxFrames);
    }

    GdprPanelView* ConsentPanel() { return Scenes().FindObjectOfType<GdprPanelView>(true); }
    bool ConsentShown() {
        auto* panel = ConsentPanel();
        return panel && panel->IsVisible();
    }
    engine::ui::PressResult Press(const char* path) {
        return engine::ui::PressByPath(path, runtime->Ui(), runtime->Scenes());
    }

    // The analytics events the local backend recorded, in order.
    std::vector<nlohmann::ordered_json> AnalyticsEvents(std::string_view name) const {
        std::vector<nlohmann::ordered_json> events;
        for (const auto& line : engine::services::JsonLinesJournal::ReadLines(
                 BackendPath() / engine::services::LocalBackend::AnalyticsFileName)) {
            // The empty default makes a line without an "event" key a mismatch instead of an
            // exception.
            if (line.value("event", "") == name) events.push_back(line);
        }
        return events;
    }

    // The attribution service's journal lines of one call, in order.
    std::vector<nlohmann::ordered_json> AttributionCalls(std::string_view call) const {
        std::vector<nlohmann::ordered_json> calls;
        for (const auto& line : engine::services::JsonLinesJournal::ReadLines(
                 BackendPath() / engine::services::LocalAttribution::CallsFileName)) {
            if (line.value("call", "") == call) calls.push_back(line);
        }
        return calls;
    }

    // The start-up times the analytics backend received, in order.
    std::vector<double> RecordedStartUpTimes() const {
        std::vector<double> seconds;
        for (const auto& event : AnalyticsEvents("startup_loading_time")) {
            // These lookups on const JSON have no default, so each matching event must carry
            // "parameters", and each parameter a "name".
            for (const auto& parameter : event["parameters"]) {
                if (parameter["name"] == "perf_startup_time_in_seconds")
                    seconds.push_back(parameter["value"]);
            }
        }
        return seconds;
    }

    // A file that does not exist yet reads as an empty object, while malformed JSON throws. It
    // shows what was last saved, not values still held in memory.
    nlohmann::json PreferencesFile() const {
        auto text = ReadText(DataPath() / engine::device::PreferenceStore::FileName);
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    }

    Options options;
    // Lives as long as the world rather than one runtime, which is what carries data from boot to
    // boot.
    engine::services::testing::TemporaryFolder folder;
    std::shared_ptr<RecordingBlockers> blockers = std::make_shared<RecordingBlockers>();
    // Null before the first Boot and after Shutdown.
    std::unique_ptr<GameRuntime> runtime;
};

}  // namespace qf::startup_testing
