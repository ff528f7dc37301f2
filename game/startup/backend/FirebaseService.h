#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/services/IBackend.h"
#include "engine/task/Task.h"
#include "game/startup/backend/IFirebaseService.h"

namespace qf {

// Starts the backend once per process, before the root context exists, and holds its application
// handle. The database, account and remote-configuration handles are process-wide: every service
// object reads the same set, which stays empty until a start-up succeeds.
class FirebaseService : public IFirebaseService {
  public:
    using Interfaces = std::tuple<IFirebaseService>;

    static constexpr std::string_view EditorAppName = "FIREBASE_EDITOR";

    // Over the backend chosen at start, on this platform, with this device's id for crash reports.
    static engine::task::Task<std::shared_ptr<IFirebaseService>> Initialize();
    static engine::task::Task<std::shared_ptr<IFirebaseService>> Initialize(
        std::shared_ptr<engine::services::IBackend> backend, bool isEditor,
        std::string deviceUniqueIdentifier);

    // Null for a backend that did not start.
    explicit FirebaseService(std::shared_ptr<engine::services::IBackendApp> firebaseApp);

    bool IsInitialized() const override;
    std::shared_ptr<engine::services::IRealtimeDatabase> Database() const override;
    std::shared_ptr<engine::services::IAccounts> FirebaseAuth() const override;
    std::shared_ptr<engine::services::IRemoteConfig> RemoteConfig() const override;

    const std::shared_ptr<engine::services::IBackendApp>& FirebaseApp() const { return _firebaseApp; }

    // Forgets the process-wide handles and stops crash reporting, so each test starts as a fresh
    // process would.
    static void ResetProcessHandlesForTests();

  private:
    static std::shared_ptr<IFirebaseService> CreateFirebaseService(engine::services::IBackend& backend,
                                                                   engine::services::DependencyStatus status,
                                                                   bool isEditor,
                                                                   std::string_view deviceUniqueIdentifier);

    std::shared_ptr<engine::services::IBackendApp> _firebaseApp;
};

}  // namespace qf
