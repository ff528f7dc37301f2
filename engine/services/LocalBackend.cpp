#include "engine/services/LocalBackend.h"

#include <stdexcept>

#include "engine/device/AtomicFile.h"
#include "engine/device/Console.h"

namespace engine::services {

namespace {

class LocalBackendApp : public IBackendApp {
  public:
    LocalBackendApp(std::string name, BackendAppOptions options)
        : _name(std::move(name)), _options(std::move(options)) {}
    const std::string& Name() const override { return _name; }
    const BackendAppOptions& Options() const override { return _options; }

  private:
    std::string _name;
    BackendAppOptions _options;
};

// The ordered JSON type keeps insertion order, so the fields appear in the journal in the order
// they are assigned here. An empty ApiKey gives "hasApiKey": false.
nlohmann::ordered_json OptionsJson(const BackendAppOptions& options) {
    nlohmann::ordered_json json;
    json["projectId"] = options.ProjectId;
    json["appId"] = options.AppId;
    // Never the key itself: the journal is a file anyone may read or attach to a bug.
    json["hasApiKey"] = !options.ApiKey.empty();
    json["databaseUrl"] = options.DatabaseUrl;
    return json;
}

}  // namespace

BackendScript BackendScript::From(const StandInScript& script) {
    BackendScript result;
    result.Status = script.Name("dependencyStatus", result.Status, ParseDependencyStatus);
    result.LatencyFrames = script.NonNegativeInt("latencyFrames", result.LatencyFrames);
    result.Fetch = script.Name("fetch", result.Fetch, ParseFetchOutcome);
    result.FetchLatencyFrames = script.NonNegativeInt("fetchLatencyFrames", result.FetchLatencyFrames);
    result.DatabaseFails = script.Bool("databaseFails", result.DatabaseFails);
    result.MessagingToken = script.String("messagingToken", result.MessagingToken);
    result.MessagingLatencyFrames =
        script.NonNegativeInt("messagingLatencyFrames", result.MessagingLatencyFrames);
    return result;
}

struct LocalBackend::State {
    BackendScript script;
    std::shared_ptr<IJournal> calls;
    UtcClock clock;
    std::shared_ptr<IBackendApp> defaultApp;
    std::shared_ptr<SqliteStore> store;
    std::shared_ptr<DatabaseScript> databaseScript;
    std::shared_ptr<AccountsScript> accountsScript;
    std::shared_ptr<LocalRealtimeDatabase> database;
    std::shared_ptr<LocalAccounts> accounts;
    std::shared_ptr<LocalRemoteConfig> remoteConfig;
    std::shared_ptr<LocalCrashReporting> crashReporting;
    std::optional<std::filesystem::path> messagingFolder;
    std::shared_ptr<LocalCloudMessaging> messaging;
    std::shared_ptr<LocalAnalytics> analytics;
};

std::shared_ptr<LocalBackend> LocalBackend::InFolder(const std::filesystem::path& folder, UtcClock clock,
                                                     std::string deviceId) {
    auto calls = std::make_shared<JsonLinesJournal>(folder / CallsFileName, clock);
    auto reports = std::make_shared<JsonLinesJournal>(folder / CrashReportsFileName, clock);
    LocalBackendStorage storage;
    try {
        storage.Store = SqliteStore::InFolder(folder);
    } catch (const StoreError& error) {
        device::Console::Error(error.what());
    }
    storage.DeviceId = std::move(deviceId);
    // The backend's section has reported a damaged script already; the others read it quietly.
    auto script = nlohmann::json::parse(
        device::AtomicFile::ReadAllText(folder / StandInScript::FileName).value_or(""), nullptr, false);
    const auto section = [&](const char* name) {
        auto found = script.is_object() ? script.find(name) : script.end();
        return StandInScript(found != script.end() ? *found : nlohmann::json(),
                             (folder / StandInScript::FileName).string() + ": /" + name);
    };
    storage.Database = DatabaseScript::From(section("database"));
    storage.Accounts = AccountsScript::From(section("accounts"));
    auto events = std::make_shared<JsonLinesJournal>(folder / AnalyticsFileName, clock);
    auto backend = std::make_shared<LocalBackend>(
        BackendScript::From(StandInScript(folder, "backend")), calls,
        [reports](const CrashReport& report) { reports->AppendLine(report.ToJson()); },
        [folder] { return ReadRemoteValues(folder); },
        [events](const nlohmann::ordered_json& line) { events->AppendLine(line); }, std::move(clock),
        std::move(storage));
    backend->SetMessagingFolder(folder);
    return backend;
}

LocalBackend::LocalBackend(BackendScript script, std::shared_ptr<IJournal> calls,
                           LocalCrashReporting::Sink crashReports,
                           LocalRemoteConfig::ValuesSource remoteValues, LocalAnalytics::Sink analyticsEvents,
                           UtcClock clock, LocalBackendStorage storage)
    : _state(std::make_shared<State>()) {
    if (!calls) throw std::invalid_argument("calls");
    _state->script = std::move(script);
    _state->calls = std::move(calls);
    _state->clock = clock ? std::move(clock) : SystemUtcClock();
    // The remote configuration asks for its plan at each fetch, so a script changed later applies.
    std::weak_ptr<State> weak = _state;
    _state->remoteConfig = std::make_shared<LocalRemoteConfig>(
        _state->calls,
        [weak] {
            auto state = weak.lock();
            return state ? FetchPlan{state->script.Fetch, state->script.FetchLatencyFrames} : FetchPlan{};
        },
        std::move(remoteValues), _state->clock);
    _state->crashReporting =
        std::make_shared<LocalCrashReporting>(_state->calls, std::move(crashReports), _state->clock);
    _state->analytics =
        std::make_shared<LocalAnalytics>(_state->calls, std::move(analyticsEvents), _state->clock);
    _state->store = std::move(storage.Store);
    _state->databaseScript = std::make_shared<DatabaseScript>(storage.Database);
    _state->accountsScript = std::make_shared<AccountsScript>(storage.Accounts);
    if (_state->store) {
        _state->database = std::make_shared<LocalRealtimeDatabase>(_state->store, _state->databaseScript,
                                                                   _state->calls, _state->clock);
    }
    _state->accounts = std::make_shared<LocalAccounts>(_state->store, _state->accountsScript, _state->calls,
                                                       std::move(storage.DeviceId));
}

LocalBackend::~LocalBackend() = default;

BackendScript& LocalBackend::Script() { return _state->script; }
DatabaseScript& LocalBackend::Database() { return *_state->databaseScript; }
AccountsScript& LocalBackend::Accounts() { return *_state->accountsScript; }
const std::shared_ptr<SqliteStore>& LocalBackend::Store() const { return _state->store; }

void LocalBackend::SetMessagingFolder(std::optional<std::filesystem::path> folder) {
    _state->messagingFolder = std::move(folder);
}

task::Task<DependencyStatus> LocalBackend::CheckAndFixDependenciesAsync() {
    // Both values are copied before the wait and only locals are used after it, so a script
    // changed meanwhile does not alter this check. The journal line is also written before the
    // wait.
    const auto status = _state->script.Status;
    const int latency = _state->script.LatencyFrames;
    nlohmann::ordered_json args;
    args["status"] = ToString(status);
    args["latencyFrames"] = latency;
    _state->calls->Record("CheckAndFixDependenciesAsync", std::move(args));
    auto wait = WaitFrames(latency);
    co_await wait;
    co_return status;
}

std::shared_ptr<IBackendApp> LocalBackend::DefaultApp() {
    if (!_state->defaultApp) {
        _state->defaultApp = std::make_shared<LocalBackendApp>(DefaultAppName, _state->script.App);
    }
    _state->calls->Record("App.DefaultInstance", OptionsJson(_state->defaultApp->Options()));
    return _state->defaultApp;
}

// Builds a new app on each call and keeps no reference to it, so two calls with the same name give
// two separate objects.
std::shared_ptr<IBackendApp> LocalBackend::CreateApp(const BackendAppOptions& options,
                                                     std::string_view name) {
    auto args = OptionsJson(options);
    args["name"] = std::string(name);
    _state->calls->Record("App.Create", std::move(args));
    return std::make_shared<LocalBackendApp>(std::string(name), options);
}

std::shared_ptr<IRealtimeDatabase> LocalBackend::DefaultDatabase() {
    nlohmann::ordered_json args;
    args["fails"] = _state->script.DatabaseFails;
    _state->calls->Record("Database.DefaultInstance", std::move(args));
    if (_state->script.DatabaseFails) throw std::runtime_error("The realtime database could not be started");
    if (!_state->database) throw std::runtime_error("The realtime database file could not be opened");
    return _state->database;
}

std::shared_ptr<IAccounts> LocalBackend::DefaultAccounts() {
    _state->calls->Record("Auth.DefaultInstance");
    return _state->accounts;
}

std::shared_ptr<IRemoteConfig> LocalBackend::DefaultRemoteConfig() {
    _state->calls->Record("RemoteConfig.DefaultInstance");
    return _state->remoteConfig;
}

std::shared_ptr<ICrashReporting> LocalBackend::CrashReporting() {
    _state->calls->Record("Crashlytics.DefaultInstance");
    return _state->crashReporting;
}

std::shared_ptr<ICloudMessaging> LocalBackend::Messaging() { return LocalMessaging(); }

std::shared_ptr<LocalCloudMessaging> LocalBackend::LocalMessaging() {
    // Made on first use, so a script set after construction still chooses the token.
    if (!_state->messaging) {
        _state->messaging = std::make_shared<LocalCloudMessaging>(_state->calls, _state->messagingFolder,
                                                                  _state->script.MessagingToken,
                                                                  _state->script.MessagingLatencyFrames);
    }
    return _state->messaging;
}

std::shared_ptr<IAnalytics> LocalBackend::Analytics() {
    _state->calls->Record("Analytics.DefaultInstance");
    return _state->analytics;
}

std::optional<nlohmann::json> LocalBackend::ReadRemoteValues(const std::filesystem::path& folder) {
    const auto file = folder / RemoteConfigFileName;
    auto text = device::AtomicFile::ReadAllText(file);
    if (!text) return nlohmann::json::object();
    // The last argument turns parse exceptions off: malformed text comes back as a discarded
    // value. Text such as [1] parses but is no object, so it ends in the same error branch.
    auto values = nlohmann::json::parse(*text, nullptr, false);
    if (values.is_discarded() || !values.is_object()) {
        device::Console::Error(file.string() + ": expected a JSON object of key -> value; the fetch fails");
        return std::nullopt;
    }
    return values;
}

}  // namespace engine::services
