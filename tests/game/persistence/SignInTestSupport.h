/*
 * Lets sign-in tests run against memory instead of a real backend. The service double passes on
 * the accounts and database of a shared FakeBackend, or null while its flags say they are down, so
 * a test can also inspect that backend directly. The scoped guard installs local game services
 * over the same backend's store and exposes their script and call journal.
 */
#pragma once

#include <memory>

#include "engine/services/FakeBackend.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/Services.h"
#include "game/startup/backend/IFirebaseService.h"
#include "game/startup/config/IAppConfig.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace qf::persistence_testing {

// The started backend over a fake: its accounts and its database in memory.
class FakeFirebaseService : public IFirebaseService {
  public:
    explicit FakeFirebaseService(std::shared_ptr<engine::services::FakeBackend> backend,
                                 bool initialized = true)
        : backend(std::move(backend)), initialized(initialized) {}
    bool IsInitialized() const override { return initialized; }
    // Needs both flags: with initialized true and hasDatabase false, FirebaseAuth still gives
    // accounts while this gives null.
    std::shared_ptr<engine::services::IRealtimeDatabase> Database() const override {
        return initialized && hasDatabase ? backend->DefaultDatabase() : nullptr;
    }
    std::shared_ptr<engine::services::IAccounts> FirebaseAuth() const override {
        return initialized ? backend->DefaultAccounts() : nullptr;
    }
    std::shared_ptr<engine::services::IRemoteConfig> RemoteConfig() const override { return nullptr; }

    std::shared_ptr<engine::services::FakeBackend> backend;
    // Read on every query, so a test may change it after construction.
    bool initialized;
    bool hasDatabase = true;
};

class FakeAppConfig : public IAppConfig {
  public:
    std::string AppleAppId() const override { return ""; }
    std::string GoogleApiKey() const override { return ""; }
    std::string AppStoreId() const override { return ""; }
    std::string SupportEmail() const override { return ""; }
    bool LoginEnabled() const override { return loginEnabled; }
    std::string GetPlatformStoreUrl() const override { return ""; }
    bool loginEnabled = true;
};

// The game services of the process: a local stand-in whose codes land in the fake backend's
// database, recorded in memory. Put back to the default afterwards.
class ScopedGameServices {
  public:
    explicit ScopedGameServices(const engine::services::FakeBackend& backend)
        : calls(std::make_shared<engine::services::MemoryJournal>()),
          script(std::make_shared<engine::services::GameServicesScript>()),
          gameServices(
              std::make_shared<engine::services::LocalGameServices>(script, calls, backend.Store())) {
        engine::services::Services::SetGameServices(gameServices);
    }
    // Replaces whatever is installed by then, so only one guard should live at a time.
    ~ScopedGameServices() { engine::services::Services::SetGameServices(nullptr); }

    // Members are built in declaration order, and gameServices takes the other two as arguments,
    // so it must stay last.
    std::shared_ptr<engine::services::MemoryJournal> calls;
    std::shared_ptr<engine::services::GameServicesScript> script;
    std::shared_ptr<engine::services::LocalGameServices> gameServices;
};

}  // namespace qf::persistence_testing
