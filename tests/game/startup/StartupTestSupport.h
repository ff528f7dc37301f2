#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/Console.h"
#include "engine/device/PreferenceStore.h"
#include "game/ads/IAdvertisementConfig.h"
#include "game/foundation/device/IEnvironmentProvider.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/logging/Logger.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace qf::startup_testing {

struct LogEntry {
    LogKind kind;
    std::string message;
    std::string description;
};

// Has to be owned by a shared_ptr, because SetTag hands out shared_from_this, which throws for an
// object without such an owner.
class RecordingLogger : public ILogger, public std::enable_shared_from_this<RecordingLogger> {
  public:
    using ILogger::Log;

    // Copies the views into strings, since the text behind them may be gone once the call returns.
    // The context is dropped.
    void Log(LogKind logType, std::string_view message, std::string_view description,
             LogContext = {}) override {
        entries.push_back({logType, std::string(message), std::string(description)});
    }
    bool IsEnabled() const override { return true; }
    // Ignored on purpose of the recording: code that switches its logger off still has its lines
    // kept.
    void SetIsEnabled(bool) override {}
    // Returns the same object rather than a tagged copy, so later lines land in the same list. A
    // second tag replaces the first.
    std::shared_ptr<ILogger> SetTag(std::string tagName) override {
        tag = std::move(tagName);
        return shared_from_this();
    }

    std::vector<LogEntry> Of(LogKind kind) const {
        std::vector<LogEntry> found;
        for (const auto& entry : entries)
            if (entry.kind == kind) found.push_back(entry);
        return found;
    }

    std::string tag;
    std::vector<LogEntry> entries;
};

// What the app logger passes on while it lives; the console lines are swallowed meanwhile.
class AppLogCapture {
  public:
    AppLogCapture() {
        // The callback shares ownership of the entries instead of pointing at the capture, so the
        // list and its mutex exist for as long as the callback does. The lock lets lines arrive
        // from another thread while a test reads.
        _subscription = Logger::Instance()->AddOnLogged(
            [entries = _entries](LogKind kind, const std::string& message, const std::string& description) {
                std::lock_guard lock(entries->mutex);
                entries->list.push_back({kind, message, description});
            });
    }
    // Unsubscribes before any member is destroyed, so no new lines are recorded during the
    // teardown.
    ~AppLogCapture() { _subscription->Dispose(); }

    std::vector<LogEntry> Of(LogKind kind) const {
        // Held for the whole copy, so the caller gets a consistent snapshot that later lines
        // cannot change.
        std::lock_guard lock(_entries->mutex);
        std::vector<LogEntry> found;
        for (const auto& entry : _entries->list)
            if (entry.kind == kind) found.push_back(entry);
        return found;
    }

  private:
    struct Entries {
        std::mutex mutex;
        std::vector<LogEntry> list;
    };
    std::shared_ptr<Entries> _entries = std::make_shared<Entries>();
    engine::device::ScopedConsoleCapture _console;
    engine::rx::DisposablePtr _subscription;
};

class FakeEnvironmentProvider : public IEnvironmentProvider {
  public:
    explicit FakeEnvironmentProvider(bool isDebugBuild) : isDebugBuild(isDebugBuild) {}
    bool IsDebugBuild() const override { return isDebugBuild; }
    // Public and not const, so a test can change the answer after handing the provider over.
    bool isDebugBuild;
};

// The getters read the fields on each call, so a change made during a test takes effect at the
// next query. The banner level is fixed at 0.
class FakeAdvertisementConfig : public IAdvertisementConfig {
  public:
    int InterstitialsUnlockLevel() const override { return unlockLevel; }
    int BannersUnlockLevel() const override { return 0; }
    int InterstitialsShowInterval() const override { return showInterval; }
    int InterstitialsTimeIntervalInSeconds() const override { return timeInterval; }

    int unlockLevel = 2;
    int showInterval = 3;
    int timeInterval = 90;
};

// Device preferences in a folder of their own; Reopen reads them back as the next start would.
class TemporaryPreferences {
  public:
    TemporaryPreferences() { Reopen(); }

    // The constructor's call finds no manager and saves nothing. Later calls save first, because
    // the new store reads the folder and would miss values held only in memory. Pointers taken
    // from manager earlier still refer to the old one.
    void Reopen() {
        if (manager) manager->Save();
        store = std::make_shared<engine::device::PreferenceStore>(folder.Path());
        manager = std::make_shared<PreferencesManager>(store);
    }

    // Declared first, so it exists before the store opens it and is removed only after the store
    // and manager members are gone.
    engine::services::testing::TemporaryFolder folder;
    std::shared_ptr<engine::device::PreferenceStore> store;
    std::shared_ptr<PreferencesManager> manager;
};

}  // namespace qf::startup_testing
