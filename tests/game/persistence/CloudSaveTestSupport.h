/*
 * Supplies fakes and a ready-made environment for running the cloud-save code without a real
 * backend, scenes or UI. CloudSaveEnvironment joins a fake backend, a signed-in user and a live
 * savegame; services made from one environment share its backend, so what one writes another can
 * read. Tests steer the fakes through their public fields: they set the authentication property or
 * fire the scene subjects, then read the counters.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/persistence/cloud/CloudSaveModel.h"
#include "game/persistence/cloud/CloudSaveService.h"
#include "game/persistence/signin/IAuthenticationService.h"
#include "game/startup/ISceneManagementService.h"
#include "game/ui/blockers/IRaycastBlockerService.h"
#include "tests/game/persistence/SavegameTestSupport.h"
#include "tests/game/persistence/SignInTestSupport.h"

namespace qf::persistence_testing {

// Starts signed in. Logout clears only the flag and leaves userId set, so a test can tell a
// refusal for the missing sign-in from one for a missing id.
class FakeAuthenticationService : public IAuthenticationService {
  public:
    engine::rx::ReadOnlyReactiveProperty<bool> IsAuthenticated() const override { return authenticated; }
    engine::task::Task<std::shared_ptr<engine::services::IBackendUser>> Login() override {
        // Yields no user and leaves authenticated alone; a test signs in by setting the property.
        co_return nullptr;
    }
    std::optional<std::string> UserId() const override { return userId; }
    std::optional<std::string> UserDisplayName() const override { return std::nullopt; }
    void Logout() override { authenticated->Set(false); }

    std::shared_ptr<engine::rx::ReactiveProperty<bool>> authenticated =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
    std::optional<std::string> userId = "user1";
};

// Switching scenes does nothing here and fires neither subject; tests push into switchStarted
// themselves. A reload is only counted, so a test that needs the rebuilt context has to imitate
// it.
class FakeSceneManagementService : public ISceneManagementService {
  public:
    void SwitchToGameplayScene() override {}
    void SwitchToMainScene() override {}
    engine::rx::Observable<engine::rx::Unit> OnSceneInitialized() const override { return initialized; }
    engine::rx::Observable<engine::rx::Unit> OnSceneSwitchStarted() const override { return switchStarted; }
    engine::task::Task<> LoadInitialScene(int, engine::scene::Handle<engine::ui::CanvasGroup>) override {
        co_return;
    }
    void ReloadSavegameScene() override { ++reloads; }

    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> initialized =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> switchStarted =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
    int reloads = 0;
};

// Counts open blocks and does not track ids. Two calls to Block return 1 and 2 and leave open at
// 2; one Remove, with whatever id, brings it to 1 and IsBlocked still holds. Ids go on rising
// after ClearAll.
class CountingBlocker : public IRaycastBlockerService {
  public:
    int Block() override {
        ++open;
        return ++last;
    }
    void Remove(int) override { --open; }
    void ClearAll() override { open = 0; }
    bool IsBlocked() const override { return open > 0; }
    int open = 0;
    int last = 0;
};

// The cloud-save service over a fake backend's in-memory database, with the savegame classes of
// SavegameEnvironment, signed in as "user1".
class CloudSaveEnvironment : public SavegameEnvironment {
  public:
    explicit CloudSaveEnvironment(bool debugBuild = true) : debugBuild(debugBuild) {}

    std::shared_ptr<CloudSaveService> MakeCloudService() {
        return std::make_shared<CloudSaveService>(auth, savegameService, cloudLog, firebase,
                                                  std::make_shared<DebugFlag>(debugBuild));
    }

    // Has to match the root the service picks for the same DebugFlag, or the tests would look at
    // the wrong node.
    std::string Root() const { return debugBuild ? "dev-cloudSave" : "cloudSave"; }
    engine::services::DatabaseReference UserNode() {
        // The id is fixed, so the node stays the same when a test changes auth->userId.
        return backend->DefaultDatabase()->GetReference(Root()).Child("user1");
    }

    class DebugFlag : public IEnvironmentProvider {
      public:
        explicit DebugFlag(bool debug) : _debug(debug) {}
        bool IsDebugBuild() const override { return _debug; }

      private:
        bool _debug;
    };

    bool debugBuild;
    // Declared before firebase, whose initializer takes it: members are initialized in the order
    // of their declaration.
    std::shared_ptr<engine::services::FakeBackend> backend =
        std::make_shared<engine::services::FakeBackend>();
    std::shared_ptr<FakeFirebaseService> firebase = std::make_shared<FakeFirebaseService>(backend);
    std::shared_ptr<FakeAuthenticationService> auth = std::make_shared<FakeAuthenticationService>();
    std::shared_ptr<SavegameService> savegameService = MakeService();
    std::shared_ptr<RecordingLogger> cloudLog = std::make_shared<RecordingLogger>();
};

}  // namespace qf::persistence_testing
