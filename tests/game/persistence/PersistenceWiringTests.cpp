/*
 * Builds the root and savegame contexts with their persistence installers and checks that a change
 * travels from a resolved interface to the savegame file, and that a replaced savegame reaches the
 * interfaces. The root context holds the savegame service; the savegame context is its child and
 * binds parts of the current savegame. A test runs the root first and then, if it needs one,
 * starts the child. After the savegame has been overwritten, the child is ended and started again
 * so that it works on the new one.
 */
#include <gtest/gtest.h>

#include "engine/di/Context.h"
#include "game/economy/currencies/ICurrenciesPersistence.h"
#include "game/economy/energy/IEnergyPersistence.h"
#include "game/foundation/container/BindingExtensions.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/CountdownTimerFactory.h"
#include "game/persistence/PersistenceInstaller.h"
#include "game/persistence/flags/IFlagsPersistence.h"
#include "game/persistence/savegame/SavegameMetadataUpdater.h"
#include "game/persistence/savegame/SavegameServiceInstaller.h"
#include "game/persistence/savegame/migrations/SavegameMigrations.h"
#include "tests/game/foundation/FoundationTestDoubles.h"
#include "tests/game/persistence/CloudSaveTestSupport.h"
#include "tests/game/persistence/SavegameTestSupport.h"

namespace qf::persistence_testing {
namespace {

using engine::di::Container;
using engine::di::Context;
using Json = nlohmann::ordered_json;

// The root and savegame contexts as start-up builds them, with fakes for what lies outside.
class PersistenceWiringTest : public ::testing::Test {
  protected:
    // Only registers installers; the root starts when a test calls Run, so a test can still
    // prepare its surroundings first.
    PersistenceWiringTest() {
        root.AddInstaller([this](Container& container) {
            container.Bind<ITimeProvider>().FromInstance(environment.timeProvider);
            container.Bind<IDispatcher>().FromInstance(dispatcher);
            container.Bind<IDisposer>().To<Disposer>().AsSingle();
            container.Bind<ICountdownTimerFactory>().To<CountdownTimerFactory>().AsSingle();
            container.Bind<IPreferencesManager>().FromInstance(environment.preferences);
            container.Bind<IPlatformProvider>().FromInstance(std::make_shared<FakePlatformProvider>());
            // Four is the energy a new game starts with, as the first test checks.
            container.Bind<IEnergyConfig>().FromInstance(std::make_shared<FakeEnergyConfig>(4));
            container.Bind<ILogger>().FromInstance(environment.logger);
            // The savegame cheats of development builds ask for these, the cloud save among them.
            container.Bind<ISceneManagementService>().To<doubles::FakeSceneManagementService>().AsSingle();
            container.Bind<IAuthenticationService>().FromInstance(
                std::make_shared<persistence_testing::FakeAuthenticationService>());
            container.Bind<IFirebaseService>().FromInstance(
                std::make_shared<persistence_testing::FakeFirebaseService>(
                    std::make_shared<engine::services::FakeBackend>()));
            container.Bind<IEnvironmentProvider>().FromInstance(
                std::make_shared<persistence_testing::CloudSaveEnvironment::DebugFlag>(true));
        });
        root.AddInstaller(std::make_shared<SavegameMigrations>());
        root.AddInstaller(std::make_shared<SavegameServiceInstaller>());
    }

    ~PersistenceWiringTest() override {
        // The child goes before the root it was built over. One test disposes the root itself,
        // hence the check on the next step.
        savegameContext.reset();
        if (!root.IsDisposed()) root.Dispose();
    }

    // Needs a root that has run, since the savegame comes from its service. Each lambda picks one
    // part out of that savegame, which is then bound by its own type for the persistence classes
    // to use.
    void StartSavegameContext() {
        savegameContext = std::make_unique<Context>(root);
        savegameContext->AddInstaller([](Container& container) {
            BindSavegame<SavegameMetadata>(container,
                                           [](const Savegame& savegame) { return savegame.Metadata; });
            BindSavegame<FlagsSavegame>(container,
                                        [](const Savegame& savegame) { return savegame.Data->Flags; });
            BindSavegame<CurrenciesSavegame>(
                container, [](const Savegame& savegame) { return savegame.Data->Currencies; });
            BindSavegame<EnergySavegame>(container,
                                         [](const Savegame& savegame) { return savegame.Data->Energy; });
            container.Bind<IDisposer>().To<Disposer>().AsSingle();
            BindInterfacesAsSingleTo<SavegameMetadataUpdater>(container);
        });
        savegameContext->AddInstaller(std::make_shared<PersistenceInstaller>());
        savegameContext->Run();
    }

    // Disposes the context explicitly, so that what it registered stops before a test starts the
    // next one.
    void EndSavegameContext() {
        savegameContext->Dispose();
        savegameContext.reset();
    }

    std::shared_ptr<ISavegameService> Service() { return root.GetContainer()->Resolve<ISavegameService>(); }

    SavegameEnvironment environment;
    std::shared_ptr<FakeDispatcher> dispatcher = std::make_shared<FakeDispatcher>();
    // Declared after the objects its installer reads and before the child context. Members are
    // destroyed in reverse, so the child goes first, then the root, then the environment.
    Context root;
    std::unique_ptr<Context> savegameContext;
};

TEST_F(PersistenceWiringTest, StartingTheRootWithoutFilesWritesTheNewGameToBothFiles) {
    root.Run();
    const auto savegame = Service()->Savegame();
    EXPECT_EQ(savegame->Version, 11);
    EXPECT_EQ(savegame->Data->Energy->CurrentAmount, 4);
    EXPECT_EQ(environment.preferences->UserId(), savegame->Id);
    const auto main = ReadFile(environment.MainPath());
    ASSERT_TRUE(main);
    // Start-up alone fills both files with the same text, so a backup exists before anything calls
    // Save.
    EXPECT_EQ(ReadFile(environment.BackupPath()), main);
    EXPECT_EQ(*main, Service()->GetSavegameJsonString());
}

TEST_F(PersistenceWiringTest, EndingTheRootSavesWhatChangedSince) {
    root.Run();
    // No Save follows this change; it has to reach the file through the disposal of the root.
    Service()->Savegame()->Data->Interstitial->SessionLevelStartCount = 6;
    root.Dispose();
    EXPECT_EQ(
        Json::parse(*ReadFile(environment.MainPath()))["Data"]["Interstitial"]["SessionLevelStartCount"], 6);
}

TEST_F(PersistenceWiringTest, FlagsReadTheLiveRecordAndAReplacedSavegameBringsItsOwn) {
    root.Run();
    StartSavegameContext();
    auto flags = savegameContext->GetContainer()->Resolve<IFlagsPersistence>();
    EXPECT_FALSE(flags->RateUsTriggered());
    EXPECT_FALSE(flags->RateUsReviewTriggered());

    flags->SetRateUsTriggered(true);
    // The flag is in the live savegame at once, while the file gets it with the Save below.
    EXPECT_TRUE(Service()->Savegame()->Data->Flags->RateUsTriggered);
    EXPECT_FALSE(flags->RateUsReviewTriggered());
    Service()->Save();
    EXPECT_EQ(Json::parse(*ReadFile(environment.MainPath()))["Data"]["Flags"]["RateUsTriggered"], true);

    Json other = Json::parse(environment.SavegameText("33333333-3333-4333-8333-333333333333"));
    // Json is the ordered variant, which keeps members in their written order, so the edited
    // savegame has the same layout as its source and differs in this flag.
    other["Data"]["Flags"]["RateUsReviewTriggered"] = true;
    ASSERT_TRUE(Service()->Overwrite(other.dump()));
    EndSavegameContext();
    StartSavegameContext();
    // Resolved again, because the earlier instance belongs to the context that has ended.
    flags = savegameContext->GetContainer()->Resolve<IFlagsPersistence>();
    // Both flags are the reverse of what the old savegame held, so a value carried over from it
    // would fail one of the two checks.
    EXPECT_FALSE(flags->RateUsTriggered());
    EXPECT_TRUE(flags->RateUsReviewTriggered());
}

TEST_F(PersistenceWiringTest, CoinsAndLivesAreWrittenIntoTheLiveSavegameAndAReplacedOneBringsItsOwn) {
    root.Run();
    StartSavegameContext();
    auto coins = savegameContext->GetContainer()->Resolve<ICurrenciesPersistence>();
    auto energy = savegameContext->GetContainer()->Resolve<IEnergyPersistence>();
    coins->AddCurrency(30, CurrencyType::Coins);
    // Setting the property has to write through to the savegame; Save then only stores what is
    // already there.
    energy->CurrentAmount()->Set(2);
    Service()->Save();
    const Json saved = Json::parse(*ReadFile(environment.MainPath()))["Data"];
    // Coins are stored under the key "0". The total is exactly the 30 just added, so the new game
    // began with none.
    EXPECT_EQ(saved["Currencies"]["Currencies"]["0"], 30);
    EXPECT_EQ(saved["Energy"]["CurrentAmount"], 2);

    Json other = Json::parse(environment.SavegameText("33333333-3333-4333-8333-333333333333"));
    other["Data"]["Currencies"]["Currencies"]["0"] = 700;
    other["Data"]["Energy"]["CurrentAmount"] = 1;
    ASSERT_TRUE(Service()->Overwrite(other.dump()));
    EndSavegameContext();
    StartSavegameContext();
    EXPECT_EQ(savegameContext->GetContainer()
                  ->Resolve<ICurrenciesPersistence>()
                  ->GetCurrency(CurrencyType::Coins)
                  ->Value(),
              700);
    EXPECT_EQ(savegameContext->GetContainer()->Resolve<IEnergyPersistence>()->CurrentAmount()->Value(), 1);
}

TEST_F(PersistenceWiringTest, EachSavegameContextStampsThisDeviceAndTracksFrames) {
    root.Run();
    // Makes the savegame look as if it came from another device; starting the context must replace
    // the id.
    Service()->Savegame()->Metadata->DeviceId = "elsewhere";
    StartSavegameContext();
    const auto metadata = Service()->Savegame()->Metadata;
    EXPECT_EQ(metadata->DeviceId, TestDeviceId);
    // A frame of 16.667 milliseconds counts as 17, so the time is rounded to whole milliseconds
    // and not cut off to 16.
    environment.timeProvider->Tick(0.016667f, 0.016667f);
    EXPECT_EQ(metadata->TotalPlayTime, engine::time::TimeSpan::FromMilliseconds(17));
    EndSavegameContext();
    // A full second after the end must add nothing: the frame tracking has to stop with its
    // context, or an ended context would go on counting beside its successor.
    environment.timeProvider->Tick(1.0f, 1.0f);
    EXPECT_EQ(metadata->TotalPlayTime, engine::time::TimeSpan::FromMilliseconds(17));
}

}  // namespace
}  // namespace qf::persistence_testing
