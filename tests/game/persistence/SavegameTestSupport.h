/*
 * Builds the savegame classes for tests without the game around them: time, dispatcher, energy
 * config and platform are fakes, while preferences, converter, factories, migrator and service are
 * the real ones working in a temporary folder. SavegameEnvironment ties them together; it points
 * process-wide settings at its folder and resets them at its end, so two environments must not
 * overlap in one process. A service made from it shares its logger, preferences and files with the
 * others it makes, which lets a test play a restart.
 */
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "engine/rx/Subject.h"
#include "engine/time/DateTimeOffset.h"
#include "engine/time/LocalTimeZone.h"
#include "game/economy/EnergyConfig.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/persistence/json/JsonConvert.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/persistence/savegame/SavegameDataFactory.h"
#include "game/persistence/savegame/SavegameFactory.h"
#include "game/persistence/savegame/SavegameJsonConverter.h"
#include "game/persistence/savegame/SavegameMetadataFactory.h"
#include "game/persistence/savegame/SavegameService.h"
#include "game/persistence/savegame/migrations/SavegameMigrator.h"
#include "tests/support/RecordingLogger.h"

namespace qf::persistence_testing {

// Written to the device id file of each environment, so that savegames made there carry a known id
// and not that of the machine.
inline constexpr const char* TestDeviceId = "0123456789abcdef0123456789abcdef";

using qf::testing::LogEntry;
using qf::testing::RecordingLogger;

// A clock that stands still until a test moves it, by SetUtcNow or by Tick. Between ticks the
// deltas keep the values of the last frame.
class FakeTimeProvider : public ITimeProvider {
  public:
    explicit FakeTimeProvider(engine::time::DateTimeOffset now) : _now(now) {}

    float DeltaTime() const override { return _last.DeltaTime; }
    float UnscaledDeltaTime() const override { return _last.UnscaledDeltaTime; }
    float RealtimeSinceStartup() const override { return _last.RealtimeSinceStartup; }
    engine::time::DateTimeOffset UtcNow() const override { return _now; }
    engine::rx::Observable<TimeData> OnUpdate() const override { return _onUpdate; }

    // Jumps without a frame: no update is raised and the deltas stay as they are.
    void SetUtcNow(engine::time::DateTimeOffset now) { _now = now; }

    // One frame: the clock moves by the unscaled time, the deltas are what the frame reports.
    void Tick(float unscaledDeltaTime, float deltaTime) {
        // All values are set before the update is raised, so a subscriber that asks the provider
        // sees the same frame as the one it is handed. Tick(0.5f, 0) plays half a second of paused
        // game: the clock and the time since startup advance by 0.5 while DeltaTime is 0.
        _now = _now.AddSeconds(unscaledDeltaTime);
        _last.UtcNow = _now;
        _last.DeltaTime = deltaTime;
        _last.UnscaledDeltaTime = unscaledDeltaTime;
        _last.RealDeltaTime = unscaledDeltaTime;
        // The one value that adds up over frames; the deltas are replaced.
        _last.RealtimeSinceStartup += unscaledDeltaTime;
        _onUpdate->OnNext(_last);
    }

  private:
    engine::time::DateTimeOffset _now;
    TimeData _last;
    std::shared_ptr<engine::rx::Subject<TimeData>> _onUpdate =
        std::make_shared<engine::rx::Subject<TimeData>>();
};

// Raises nothing by itself. The subjects are public so that a test can fire an event by calling
// OnNext on one, and the overrides hand out the same subjects to the code under test.
class FakeDispatcher : public IDispatcher {
  public:
    engine::rx::Observable<engine::rx::Unit> OnUpdate() const override { return update; }
    engine::rx::Observable<engine::rx::Unit> OnLateUpdate() const override { return lateUpdate; }
    engine::rx::Observable<bool> OnApplicationFocus() const override { return focus; }
    engine::rx::Observable<bool> OnApplicationPause() const override { return pause; }
    engine::rx::Observable<engine::rx::Unit> OnApplicationQuit() const override { return quit; }
    engine::rx::Observable<engine::rx::Unit> OnApplicationPauseEnter() const override { return pauseEnter; }
    engine::rx::Observable<engine::rx::Unit> OnApplicationPauseExit() const override { return pauseExit; }

    template <class T>
    using SubjectPtr = std::shared_ptr<engine::rx::Subject<T>>;
    SubjectPtr<engine::rx::Unit> update = std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    SubjectPtr<engine::rx::Unit> lateUpdate = std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    SubjectPtr<bool> focus = std::make_shared<engine::rx::Subject<bool>>();
    SubjectPtr<bool> pause = std::make_shared<engine::rx::Subject<bool>>();
    SubjectPtr<engine::rx::Unit> quit = std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    SubjectPtr<engine::rx::Unit> pauseEnter = std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    SubjectPtr<engine::rx::Unit> pauseExit = std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
};

class FakeEnergyConfig : public EnergyConfig {
  public:
    explicit FakeEnergyConfig(int maxEnergy = 5) : EnergyConfig(Capped(maxEnergy)) {}

  private:
    // Static because it runs before the base class exists, to make the constructor argument for
    // it. Fields other than MaxEnergy keep their defaults.
    static Fields Capped(int maxEnergy) {
        Fields fields;
        fields.MaxEnergy = maxEnergy;
        return fields;
    }
};

// Always a Linux desktop; the flag decides between editor and player, and IsEditor and Platform
// agree because both read it.
class FakePlatformProvider : public IPlatformProvider {
  public:
    explicit FakePlatformProvider(bool isEditor = false) : _isEditor(isEditor) {}
    bool IsMobile() const override { return false; }
    bool IsAndroid() const override { return false; }
    bool IsIos() const override { return false; }
    bool IsEditor() const override { return _isEditor; }
    engine::device::Platform Platform() const override {
        return _isEditor ? engine::device::Platform::LinuxEditor : engine::device::Platform::LinuxPlayer;
    }

  private:
    bool _isEditor;
};

// Real preferences in the test folder, counting the flushes.
class CountingPreferences : public PreferencesManager {
  public:
    explicit CountingPreferences(const std::filesystem::path& folder)
        : PreferencesManager(std::make_shared<engine::device::PreferenceStore>(folder)) {}
    void Save() override {
        // Counts the calls before passing them on, so the number tells how often a flush was asked
        // for.
        ++saves;
        PreferencesManager::Save();
    }
    int saves = 0;
};

// Owns a new folder and deletes it with all its content at the end.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-savegame-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, which is why the pattern is a
        // modifiable string and is the real path afterwards. No test can run without the folder,
        // so failing here ends the process.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        _path = pattern;
    }
    ~TempFolder() {
        // With an error code remove_all reports failures instead of throwing, which a destructor
        // must not do. It removes symbolic links themselves and does not follow them.
        std::error_code error;
        std::filesystem::remove_all(_path, error);
    }
    // A copy would delete the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

// An empty optional means that the file could not be opened, which tests rely on to tell a missing
// file from an empty one, whose result is an empty string.
inline std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Creates the file or replaces its whole content. The folder must exist. The data is flushed when
// the stream closes at the end of the function.
inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << text;
}

// Names of the entries of a folder that start with the prefix.
inline std::vector<std::string> FilesStartingWith(const std::filesystem::path& folder,
                                                  std::string_view prefix) {
    std::vector<std::string> names;
    // Looks only at the folder itself, not below it, and counts directories and links as well as
    // files. The order of the names is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
}

// A data folder of its own with a known device id, the process in UTC, compact JSON, and the
// savegame classes wired by hand the way the root context wires them.
class SavegameEnvironment {
  public:
    static engine::time::DateTimeOffset StartTime() {
        return engine::time::DateTimeOffset(2024, 3, 5, 14, 15, 16, engine::time::TimeSpan::Zero);
    }

    explicit SavegameEnvironment(std::string_view zoneName = "Etc/UTC") : zone(zoneName) {
        // The folder and the device id file have to be in place before DeviceInfo is configured
        // from them. The converter and the factories come last, once the settings are made.
        engine::device::DataFolder::SetOverride(folder.Path());
        WriteFile(folder.Path() / engine::device::DeviceInfo::DeviceIdFileName, TestDeviceId);
        engine::device::DeviceInfo::ConfigureInstance(folder.Path());
        converter = std::make_shared<SavegameJsonConverter>(std::make_shared<FakePlatformProvider>(false));
        factory = std::make_shared<SavegameFactory>(
            std::make_shared<SavegameDataFactory>(std::make_shared<FakeEnergyConfig>(5)),
            std::make_shared<SavegameMetadataFactory>(timeProvider));
    }
    ~SavegameEnvironment() {
        // These settings are static and would otherwise carry over into the next test of the same
        // process, pointing at a folder that is about to be deleted.
        engine::device::DataFolder::SetOverride(std::nullopt);
        engine::device::DeviceInfo::ConfigureInstance(engine::device::DataFolder::DefaultPath());
        JsonConvert::SetDefaultSettings({});
    }

    std::filesystem::path MainPath() const { return folder.Path() / "savegame.json"; }
    std::filesystem::path BackupPath() const { return folder.Path() / "savegame_backup.json"; }

    // Each call makes a new service and migrator on the same files, preferences and logger, so a
    // second call acts as a restart. Log entries of earlier services stay in the logger until it
    // is cleared.
    std::shared_ptr<SavegameService> MakeService(
        std::vector<std::shared_ptr<ISavegameMigration>> migrations = {}) {
        return std::make_shared<SavegameService>(
            converter, factory, std::make_shared<SavegameMigrator>(std::move(migrations), logger),
            preferences, logger);
    }

    // A savegame text as the game writes it, with the given id and coins.
    std::string SavegameText(std::string_view id, int coins = 0) {
        // Goes through the real factory and converter, so the text has all the parts of a new game
        // and differs only in id and coins.
        auto savegame = factory->Create();
        savegame->Id = std::string(id);
        savegame->Data->Currencies->Currencies[CurrencyType::Coins] = coins;
        return converter->Serialize(*savegame);
    }

    // Declared first because the preferences below are built from its path. Members are destroyed
    // in reverse order, so the folder is also the last to go.
    TempFolder folder;
    engine::time::ScopedLocalTimeZone zone;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FakeTimeProvider> timeProvider = std::make_shared<FakeTimeProvider>(StartTime());
    std::shared_ptr<CountingPreferences> preferences = std::make_shared<CountingPreferences>(folder.Path());
    // Empty until the constructor body fills them, after the folder and the device id are set up.
    std::shared_ptr<SavegameJsonConverter> converter;
    std::shared_ptr<SavegameFactory> factory;
};

}  // namespace qf::persistence_testing
