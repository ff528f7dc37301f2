/*
 * Brings up the backend and hands out its handles. The parameterless Initialize collects the
 * process's backend, editor flag and device id and passes them to the overload, which awaits the
 * dependency check and lets CreateFirebaseService build the result. A service object owns just its
 * app; database, accounts, remote config and crash logger live in one process-wide structure that
 * the accessors of every instance read.
 */
#include "game/startup/backend/FirebaseService.h"

#include <exception>
#include <stdexcept>

#include "engine/device/DeviceInfo.h"
#include "engine/services/Services.h"
#include "game/foundation/device/PlatformProvider.h"
#include "game/foundation/logging/CrashlyticsLogger.h"
#include "game/foundation/logging/Logger.h"
#include "game/startup/backend/BackendCrashReporter.h"

namespace qf {

namespace {

constexpr std::string_view Tag = "FirebaseService";

struct ProcessHandles {
    std::shared_ptr<engine::services::IRealtimeDatabase> database;
    std::shared_ptr<engine::services::IAccounts> firebaseAuth;
    std::shared_ptr<engine::services::IRemoteConfig> remoteConfig;
    std::unique_ptr<CrashlyticsLogger> crashlyticsLogger;
};

// Main thread only, like everything that touches the backend's handles.
ProcessHandles& Handles() {
    // Allocated on first use and never deleted, so the handles are not destroyed during static
    // destruction at exit.
    static auto* handles = new ProcessHandles();
    return *handles;
}

}  // namespace

engine::task::Task<std::shared_ptr<IFirebaseService>> FirebaseService::Initialize() {
    auto backend = engine::services::Services::Backend();
    const bool isEditor = PlatformProvider::Instance()->IsEditor();
    auto deviceId = engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier();
    auto initialization = Initialize(std::move(backend), isEditor, std::move(deviceId));
    auto service = co_await initialization;
    co_return service;
}

engine::task::Task<std::shared_ptr<IFirebaseService>> FirebaseService::Initialize(
    std::shared_ptr<engine::services::IBackend> backend, bool isEditor, std::string deviceUniqueIdentifier) {
    if (!backend) throw std::invalid_argument("backend");
    // The stand-ins complete on the main thread, so there is nothing to switch back from here.
    auto check = backend->CheckAndFixDependenciesAsync();
    const auto status = co_await check;
    co_return CreateFirebaseService(*backend, status, isEditor, deviceUniqueIdentifier);
}

std::shared_ptr<IFirebaseService> FirebaseService::CreateFirebaseService(
    engine::services::IBackend& backend, engine::services::DependencyStatus status, bool isEditor,
    std::string_view deviceUniqueIdentifier) {
    // A failed check still yields a service, but one with a null app, so IsInitialized returns
    // false. The process handles are left untouched.
    if (status != engine::services::DependencyStatus::Available) {
        Logger::Error("Could not resolve all Firebase dependencies",
                      std::string("DependencyStatus: ") + engine::services::ToString(status), Tag);
        return std::make_shared<FirebaseService>(nullptr);
    }

    std::shared_ptr<engine::services::IBackendApp> app;
    // In the editor the service gets a separately named app with the default app's options. The
    // handles below come from the backend's defaults in both cases.
    if (isEditor) {
        auto defaultApp = backend.DefaultApp();
        app = backend.CreateApp(defaultApp->Options(), EditorAppName);
    } else {
        app = backend.DefaultApp();
    }
    auto service = std::make_shared<FirebaseService>(std::move(app));

    auto& handles = Handles();
    // BackendCrashReporter throws on null crash reporting, and that exception reaches whoever
    // awaits Initialize.
    handles.crashlyticsLogger = std::make_unique<CrashlyticsLogger>(
        std::make_shared<BackendCrashReporter>(backend.CrashReporting()), deviceUniqueIdentifier);
    // Only a database failure is tolerated: it is logged, the database handle keeps its previous
    // value, null on a first run, and accounts and remote config are still set.
    try {
        handles.database = backend.DefaultDatabase();
    } catch (const std::exception& exception) {
        Logger::Exception(exception, Tag);
    }
    handles.firebaseAuth = backend.DefaultAccounts();
    handles.remoteConfig = backend.DefaultRemoteConfig();
    return service;
}

FirebaseService::FirebaseService(std::shared_ptr<engine::services::IBackendApp> firebaseApp)
    : _firebaseApp(std::move(firebaseApp)) {}

bool FirebaseService::IsInitialized() const { return _firebaseApp != nullptr; }

std::shared_ptr<engine::services::IRealtimeDatabase> FirebaseService::Database() const {
    return Handles().database;
}

std::shared_ptr<engine::services::IAccounts> FirebaseService::FirebaseAuth() const {
    return Handles().firebaseAuth;
}

std::shared_ptr<engine::services::IRemoteConfig> FirebaseService::RemoteConfig() const {
    return Handles().remoteConfig;
}

// Drops this structure's references only; copies handed out earlier stay valid, and existing
// services keep their app.
void FirebaseService::ResetProcessHandlesForTests() {
    auto& handles = Handles();
    handles.crashlyticsLogger.reset();
    handles.database.reset();
    handles.firebaseAuth.reset();
    handles.remoteConfig.reset();
}

}  // namespace qf
