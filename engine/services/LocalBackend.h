#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/services/IBackend.h"
#include "engine/services/Journal.h"
#include "engine/services/LocalCloudMessaging.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalAccounts.h"
#include "engine/services/LocalCrashReporting.h"
#include "engine/services/LocalRealtimeDatabase.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/StandInScript.h"

namespace engine::services {

// How the local backend answers; the "backend" section of script.json.
struct BackendScript {
    DependencyStatus Status = DependencyStatus::Available;
    // Frames the dependency check takes.
    int LatencyFrames = 0;
    FetchOutcome Fetch = FetchOutcome::Success;
    int FetchLatencyFrames = 0;
    // The database handle throws, as when the database library fails to start.
    bool DatabaseFails = false;
    BackendAppOptions App{"quiet-floors-local", "local", "", ""};
    // The push token handed out; empty: one made for the backend folder.
    std::string MessagingToken;
    int MessagingLatencyFrames = 1;

    static BackendScript From(const StandInScript& script);
};

// Where the database and the accounts live, and how they answer.
struct LocalBackendStorage {
    // Null: the database file did not open; the database handle then throws, sign-ins fault.
    std::shared_ptr<SqliteStore> Store;
    // Whose session the accounts keep.
    std::string DeviceId = "local-device";
    DatabaseScript Database;
    AccountsScript Accounts;

    static LocalBackendStorage InMemory() {
        LocalBackendStorage storage;
        storage.Store = SqliteStore::InMemory();
        return storage;
    }
};

// The backend stand-in. The folder form (InFolder) keeps everything inspectable:
//   script.json          how it answers (see StandInScript), read once at construction
//   remote_config.json   the remote values, a JSON object of key -> value, read at each fetch
//   backend.jsonl        every call, one JSON line each
//   crash_reports.jsonl  every non-fatal report, one JSON line each
//   messaging_token      the device's push token
//   analytics.jsonl      every analytics event, one JSON line each (see LocalAnalytics)
//   backend.sqlite3      the realtime database and the accounts (SqliteStore)
class LocalBackend : public IBackend {
  public:
    static constexpr const char* CallsFileName = "backend.jsonl";
    static constexpr const char* CrashReportsFileName = "crash_reports.jsonl";
    static constexpr const char* RemoteConfigFileName = "remote_config.json";
    static constexpr const char* AnalyticsFileName = "analytics.jsonl";

    static std::shared_ptr<LocalBackend> InFolder(const std::filesystem::path& folder,
                                                  UtcClock clock = SystemUtcClock(),
                                                  std::string deviceId = "local-device");

    // Over any journal, crash-report sink, remote-value source and analytics event sink.
    LocalBackend(BackendScript script, std::shared_ptr<IJournal> calls,
                 LocalCrashReporting::Sink crashReports, LocalRemoteConfig::ValuesSource remoteValues,
                 LocalAnalytics::Sink analyticsEvents, UtcClock clock = SystemUtcClock(),
                 LocalBackendStorage storage = LocalBackendStorage::InMemory());
    ~LocalBackend() override;

    task::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    std::shared_ptr<IBackendApp> DefaultApp() override;
    std::shared_ptr<IBackendApp> CreateApp(const BackendAppOptions& options, std::string_view name) override;
    std::shared_ptr<IRealtimeDatabase> DefaultDatabase() override;
    std::shared_ptr<IAccounts> DefaultAccounts() override;
    std::shared_ptr<IRemoteConfig> DefaultRemoteConfig() override;
    std::shared_ptr<ICrashReporting> CrashReporting() override;
    std::shared_ptr<ICloudMessaging> Messaging() override;
    // The same object as Messaging(), with the stand-in's own controls.
    std::shared_ptr<LocalCloudMessaging> LocalMessaging();
    std::shared_ptr<IAnalytics> Analytics() override;

    // Reads folder/remote_config.json: a missing file is an empty object; a damaged one is reported
    // on the Console and yields nullopt, which fails the fetch.
    static std::optional<nlohmann::json> ReadRemoteValues(const std::filesystem::path& folder);

    // The database file the game services leave their sign-in codes in; null when it did not open.
    const std::shared_ptr<SqliteStore>& Store() const;

  protected:
    BackendScript& Script();
    // Where the messaging token is kept; none keeps it in memory.
    void SetMessagingFolder(std::optional<std::filesystem::path> folder);
    DatabaseScript& Database();
    AccountsScript& Accounts();

  private:
    struct State;
    std::shared_ptr<State> _state;
};

}  // namespace engine::services
