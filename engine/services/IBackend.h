#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/ICloudMessaging.h"
#include "engine/services/IAnalytics.h"
#include "engine/services/IAccounts.h"
#include "engine/services/IRealtimeDatabase.h"
#include "engine/services/IRemoteConfig.h"
#include "engine/task/Task.h"

namespace engine::services {

// What the backend's platform check reports; the names are the ones logged.
enum class DependencyStatus : int {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

const char* ToString(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

struct BackendAppOptions {
    std::string ProjectId;
    std::string AppId;
    std::string ApiKey;
    std::string DatabaseUrl;
};

class IBackendApp {
  public:
    virtual ~IBackendApp() = default;
    virtual const std::string& Name() const = 0;
    virtual const BackendAppOptions& Options() const = 0;
};

// Crash reporting: lines collected with Log travel with the next report. Safe to call from any thread.
class ICrashReporting {
  public:
    virtual ~ICrashReporting() = default;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void Log(std::string_view line) = 0;
    virtual void RecordNonFatal(std::string_view message) = 0;
};

// The one backend the game talks to (analytics, database, accounts, remote configuration, crash
// reporting, messaging). Main thread only, except ICrashReporting.
class IBackend {
  public:
    static constexpr const char* DefaultAppName = "[DEFAULT]";

    virtual ~IBackend() = default;

    // Checks and, where it can, repairs what the backend needs on this device.
    virtual task::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual std::shared_ptr<IBackendApp> DefaultApp() = 0;
    virtual std::shared_ptr<IBackendApp> CreateApp(const BackendAppOptions& options,
                                                   std::string_view name) = 0;
    // Throws std::runtime_error when the database cannot be reached.
    virtual std::shared_ptr<IRealtimeDatabase> DefaultDatabase() = 0;
    virtual std::shared_ptr<IAccounts> DefaultAccounts() = 0;
    virtual std::shared_ptr<IRemoteConfig> DefaultRemoteConfig() = 0;
    virtual std::shared_ptr<ICrashReporting> CrashReporting() = 0;
    virtual std::shared_ptr<ICloudMessaging> Messaging() = 0;
    virtual std::shared_ptr<IAnalytics> Analytics() = 0;
};

}  // namespace engine::services
