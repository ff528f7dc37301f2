// One cloud-save sync pass without a conflict (read the record's metadata, upload the ~1 KB
// savegame) on the local backend's SQLite file, as every scene switch of a signed-in player
// runs it. The database answers a frame later; the frames themselves cost next to nothing.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/DataFolder.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "engine/services/LocalBackend.h"
#include "engine/task/Scheduler.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/persistence/cloud/CloudSaveModel.h"
#include "game/persistence/cloud/CloudSaveService.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/persistence/savegame/SavegameDataFactory.h"
#include "game/persistence/savegame/SavegameFactory.h"
#include "game/persistence/savegame/SavegameJsonConverter.h"
#include "game/persistence/savegame/SavegameMetadataFactory.h"
#include "game/persistence/savegame/SavegameService.h"
#include "game/persistence/savegame/migrations/SavegameMigrator.h"
#include "tests/support/FixedSavegameWorld.h"

namespace {

using namespace qf;

// Hands the local backend to the cloud service through the interface it expects. It reports itself
// initialised from the start, so a pass never has to wait for a start-up step. The wrapper shares
// ownership of the backend and so keeps it alive after the fixture's constructor returns.
class Backend : public IFirebaseService {
  public:
    explicit Backend(std::shared_ptr<engine::services::IBackend> backend) : _backend(std::move(backend)) {}
    bool IsInitialized() const override { return true; }
    std::shared_ptr<engine::services::IRealtimeDatabase> Database() const override {
        return _backend->DefaultDatabase();
    }
    std::shared_ptr<engine::services::IAccounts> FirebaseAuth() const override {
        return _backend->DefaultAccounts();
    }
    std::shared_ptr<engine::services::IRemoteConfig> RemoteConfig() const override { return nullptr; }

  private:
    std::shared_ptr<engine::services::IBackend> _backend;
};

// A player who is signed in from construction and stays so: Logout changes nothing, and Login
// finishes with a null user. The user id is the same on every call, so all passes run for one
// player.
class SignedIn : public IAuthenticationService {
  public:
    engine::rx::ReadOnlyReactiveProperty<bool> IsAuthenticated() const override { return _authenticated; }
    engine::task::Task<std::shared_ptr<engine::services::IBackendUser>> Login() override {
        co_return nullptr;
    }
    std::optional<std::string> UserId() const override { return "bench-user"; }
    std::optional<std::string> UserDisplayName() const override { return std::nullopt; }
    void Logout() override {}

  private:
    // Made once per object, so each IsAuthenticated call hands out the same property rather than a
    // new one.
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> _authenticated =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
};

// Scene events never fire from here and switch requests do nothing, so this service cannot start
// or disturb a pass.
class NoScenes : public ISceneManagementService {
  public:
    void SwitchToGameplayScene() override {}
    void SwitchToMainScene() override {}
    engine::rx::Observable<engine::rx::Unit> OnSceneInitialized() const override { return _never; }
    engine::rx::Observable<engine::rx::Unit> OnSceneSwitchStarted() const override { return _never; }
    engine::task::Task<> LoadInitialScene(int, engine::scene::Handle<engine::ui::CanvasGroup>) override {
        co_return;
    }
    void ReloadSavegameScene() override {}

  private:
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _never =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
};

class ReleaseBuild : public IEnvironmentProvider {
  public:
    bool IsDebugBuild() const override { return false; }
};

// Every Block call returns the same handle, 1, and nothing is tracked, so IsBlocked stays false
// even between Block and Remove.
class NoBlocker : public IRaycastBlockerService {
  public:
    int Block() override { return 1; }
    void Remove(int) override {}
    void ClearAll() override {}
    bool IsBlocked() const override { return false; }
};

// Owns one player's whole world in a temporary folder. The constructor points the device classes
// at that folder first, then builds savegame, backend, cloud service and model on top of it.
struct Fixture {
    Fixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-cloud-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
        // string, and it creates the folder. Each fixture thus gets a folder of its own.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        engine::device::DataFolder::SetOverride(folder);
        engine::device::DeviceInfo::ConfigureInstance(folder);
        auto logger = std::make_shared<qf::testing::QuietLogger>();
        auto preferences =
            std::make_shared<PreferencesManager>(std::make_shared<engine::device::PreferenceStore>(folder));
        auto factory = std::make_shared<SavegameFactory>(
            std::make_shared<SavegameDataFactory>(std::make_shared<qf::testing::FixedEnergy>()),
            std::make_shared<SavegameMetadataFactory>(std::make_shared<qf::testing::FixedTime>()));
        savegames = std::make_shared<SavegameService>(
            std::make_shared<SavegameJsonConverter>(std::make_shared<qf::testing::DevicePlatform>()), factory,
            std::make_shared<SavegameMigrator>(std::vector<std::shared_ptr<ISavegameMigration>>{}, logger),
            preferences, logger);
        // A reference into the live savegame, so the loop edits what the passes upload: keys 10,
        // 20 up to 160 with amounts 1 to 16.
        auto& iaps = *savegames->Savegame()->Data->Iaps;
        // A player some weeks in: the text is just over 1 KB.
        for (int package = 1; package <= 16; ++package) iaps.PurchasedIapIdToAmount[package * 10] = package;
        // Reads the DeviceInfo instance, so ConfigureInstance must have run before this.
        savegames->Savegame()->Metadata->DeviceId =
            engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier();

        // Lies inside the temporary folder, so the destructor removes the database along with the
        // rest.
        auto backend = engine::services::LocalBackend::InFolder(folder / "backend");
        auto auth = std::make_shared<SignedIn>();
        cloud = std::make_shared<CloudSaveService>(
            auth, savegames, logger, std::make_shared<Backend>(backend), std::make_shared<ReleaseBuild>());
        model = std::make_shared<CloudSaveModel>(savegames, cloud, auth, std::make_shared<NoScenes>(),
                                                 std::make_shared<NoBlocker>(), logger, disposer);
    }
    // The body runs before any member is destroyed, so Dispose still finds the scheduler and
    // services alive. The error code overload keeps a failed removal from throwing out of the
    // destructor.
    ~Fixture() {
        disposer->Dispose();
        engine::device::DataFolder::SetOverride(std::nullopt);
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // Frames until the pass has ended.
    void Pass() {
        // Save may return a finished task, in which case no frame runs. Otherwise the loop ends
        // only when the task completes.
        auto pass = model->Save();
        while (!pass.IsCompleted()) {
            // Time is virtual: each turn moves it on by a sixtieth of a second without sleeping.
            // Update is the only phase run, so a step waiting for another phase would never
            // resume.
            scheduler.AdvanceTime(1.0f / 60, 1.0f / 60, 1.0f / 60);
            scheduler.RunPhase(engine::task::Timing::Update);
        }
    }

    std::filesystem::path folder;
    engine::task::Scheduler scheduler;
    // Refers to the scheduler and must be declared after it. Both precede the services, so they
    // exist before the constructor body runs and are destroyed last.
    engine::task::Scheduler::CurrentGuard guard{scheduler};
    std::shared_ptr<Disposer> disposer = std::make_shared<Disposer>();
    std::shared_ptr<SavegameService> savegames;
    std::shared_ptr<CloudSaveService> cloud;
    std::shared_ptr<CloudSaveModel> model;
};

// The benchmark library may call this several times to settle on an iteration count, and each call
// starts from a new fixture and an empty folder.
void BM_CloudSyncPassWithoutConflict(benchmark::State& state) {
    Fixture fixture;
    // Untimed, because the first pass meets a backend that holds no record yet.
    fixture.Pass();
    for (auto _ : state) fixture.Pass();
    // A conflict would mean that the loop timed a different path, so the run is reported as an
    // error instead of a figure.
    if (fixture.model->PendingConflict()->Value()) state.SkipWithError("the pass raised a conflict");
    state.counters["bytes"] = static_cast<double>(fixture.savegames->GetSavegameJsonString().size());
}
BENCHMARK(BM_CloudSyncPassWithoutConflict)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
