/*
 * Starts the whole game and checks what start-up leaves behind: the loaded scenes, the savegame
 * and preferences files, the recorded start-up times, the container scopes and the logged errors.
 * Without consent a run stops at the consent panel; with it, or after the accept press, it goes on
 * to the main scene. Shutdown followed by Boot on the same world plays a later launch over the
 * files of the first, so ids and recorded times carry over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/device/UrlOpener.h"
#include "engine/services/FakeBackend.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/scopes/ITransientDisposer.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

// How long a test leaves the consent panel open before accepting. It is also the upper bound for
// the recorded start-up time, so a timer that counted the wait would go over it.
constexpr int ConsentWaitFrames = 120;

class StartupTest : public ::testing::Test {
  protected:
    AppLogCapture log;
};

TEST_F(StartupTest, AFreshInstallWaitsOnTheConsentPanelWithoutWritingAnything) {
    GameWorld world;
    GameRuntime& game = world.Boot();
    // RunFrames returns the frames it ran; all 300 means the game kept waiting and did not end its
    // run.
    EXPECT_EQ(game.RunFrames(300), 300);

    EXPECT_TRUE(world.ConsentShown());
    EXPECT_TRUE(world.IsLoaded(SceneIndex::Root));
    EXPECT_FALSE(world.IsLoaded(SceneIndex::Main));
    EXPECT_EQ(game.RootContainer(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(world.MainSavegame()));
    EXPECT_FALSE(std::filesystem::exists(world.BackupSavegame()));
    // Shut down before the last checks, because leaving the game without an answer must not write
    // the consent or a savegame either.
    world.Shutdown();
    EXPECT_FALSE(world.PreferencesFile()["int"].contains("Gdpr.Accepted"));
    EXPECT_FALSE(std::filesystem::exists(world.MainSavegame()));
}

TEST_F(StartupTest, TheIdTextShowsBothIdsEmptyOnAFreshInstall) {
    GameWorld world;
    world.Boot().RunFrames(2);
    auto* idText = world.Scenes().Find("StartCanvas/IdText");
    ASSERT_NE(idText, nullptr);
    EXPECT_EQ(idText->GetComponent<engine::ui::Text>()->GetText(), " / ");
}

TEST_F(StartupTest, ThePrivacyPolicyOpensOnEveryPressAndNeverPassesThePanel) {
    GameWorld world;
    GameRuntime& game = world.Boot();
    game.RunFrames(5);
    // The last address is static state, so it is cleared before the first press and after each
    // one; otherwise one opening would satisfy all three checks.
    engine::device::UrlOpener::ClearLastUrl();
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(world.Press(GameWorld::MoreInfoPath).Reached);
        EXPECT_EQ(engine::device::UrlOpener::LastUrl(), "https://quietfloors.example/privacy");
        engine::device::UrlOpener::ClearLastUrl();
        game.RunFrames(10);
    }
    EXPECT_TRUE(world.ConsentShown());
    EXPECT_EQ(game.RootContainer(), nullptr);
}

TEST_F(StartupTest, AcceptingConsentReachesTheMainSceneWithBothSavegameFilesAndOneStartUpTime) {
    GameWorld world;
    GameRuntime& game = world.Boot();
    game.RunFrames(ConsentWaitFrames);
    ASSERT_NE(world.Press(GameWorld::AcceptPath).Clicked, nullptr);
    // Taken right after the tap: the recorded time has to match the span from here to the settled
    // main scene within three frames.
    const double acceptedAt = game.Loop().RealtimeSinceStartup();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    const double settledAt = game.Loop().RealtimeSinceStartup();

    EXPECT_TRUE(game.Startup().Finished);
    EXPECT_FALSE(world.ConsentShown());
    EXPECT_EQ(world.ActiveSceneIndex(), static_cast<int>(SceneIndex::Main));
    EXPECT_FALSE(world.IsLoaded(SceneIndex::Root));
    EXPECT_EQ(world.Scenes().SceneCount(), 1u);

    const auto main = ReadText(world.MainSavegame());
    ASSERT_TRUE(main);
    EXPECT_EQ(ReadText(world.BackupSavegame()), main);
    EXPECT_EQ(world.PreferencesFile()["int"]["Gdpr.Accepted"], 1);

    // What the start-up took after the consent, give or take the frame of the tap.
    const auto times = world.RecordedStartUpTimes();
    ASSERT_THAT(times, SizeIs(1));
    const double frame = world.options.fixedDeltaTime;
    // The recorded time includes the fade of the root canvas, which sets its lower bound.
    EXPECT_GE(times[0], SceneManagementService::RootCanvasFadeDuration);
    EXPECT_NEAR(times[0], settledAt - acceptedAt, 3 * frame);
    EXPECT_LT(times[0], ConsentWaitFrames * frame);

    game.RunFrames(60);
    EXPECT_THAT(world.RecordedStartUpTimes(), SizeIs(1));
}

TEST_F(StartupTest, ASecondStartNeverShowsTheConsentPanel) {
    GameWorld world;
    world.Boot().RunFrames(3);
    ASSERT_NE(world.Press(GameWorld::AcceptPath).Clicked, nullptr);
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    const std::string firstId = PreferencesManager::Instance()->UserId();
    world.Shutdown();

    GameRuntime& game = world.Boot();
    game.RunFrames(1);
    EXPECT_FALSE(world.ConsentShown());
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main, 120));
    EXPECT_EQ(PreferencesManager::Instance()->UserId(), firstId);
    // Times from both launches are kept in order, so index 1 is the second one.
    EXPECT_THAT(world.RecordedStartUpTimes(), SizeIs(2));
    EXPECT_LT(world.RecordedStartUpTimes()[1], 1.0);
}

TEST_F(StartupTest, TheIdTextOfALaterStartShowsTheSavegameIdAndTheSignedInUsersId) {
    GameWorld world(GameWorld::WithConsent());
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    const std::string savegameId = PreferencesManager::Instance()->UserId();
    // The first start signed the player in.
    const std::string userId = PreferencesManager::Instance()->FirebaseId();
    // With an empty id here the text check below would pass without showing any user.
    EXPECT_FALSE(userId.empty());
    world.Shutdown();
    world.Boot().RunFrames(1);
    auto* idText = world.Scenes().Find("StartCanvas/IdText");
    ASSERT_NE(idText, nullptr);
    EXPECT_EQ(idText->GetComponent<engine::ui::Text>()->GetText(), savegameId + " / " + userId);
}

TEST_F(StartupTest, AnUnavailableBackendIsLoggedOnceWithItsStatusAndTheMainSceneIsStillReached) {
    // The status is set before the world is built, so start-up meets the failed dependency check
    // on its first run.
    auto backend = std::make_shared<engine::services::FakeBackend>();
    backend->SetDependencyStatus(engine::services::DependencyStatus::UnavailableMissing);
    GameWorld::Options options = GameWorld::WithConsent();
    options.backend = backend;
    GameWorld world(options);
    GameRuntime& game = world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));

    const auto errors = log.Of(LogKind::Error);
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0].message, HasSubstr("Could not resolve all Firebase dependencies"));
    EXPECT_EQ(errors[0].description, "DependencyStatus: UnavailableMissing");
    EXPECT_FALSE(game.RootContainer()->Resolve<IFirebaseService>()->IsInitialized());
    EXPECT_TRUE(game.Startup().Finished);
}

TEST_F(StartupTest, EachLevelHasItsOwnScopeAndEndingASceneLeavesTheOthersLive) {
    GameWorld world(GameWorld::WithConsent());
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));

    // The test keeps hold of all three disposers, so their cancellation state can still be read
    // after the main scene is gone.
    auto root = world.Game().RootContainer()->Resolve<IDisposer>();
    auto savegame = world.SavegameContainer()->Resolve<IDisposer>();
    auto scene = world.SceneContainer(SceneIndex::Main)->Resolve<IDisposer>();
    EXPECT_NE(root, savegame);
    EXPECT_NE(root, scene);
    EXPECT_NE(savegame, scene);
    EXPECT_EQ(world.SceneContainer(SceneIndex::Main)->Resolve<IDisposer>(), scene);

    world.SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
    // Leaving a scene cancels its own scope; the root and savegame scopes outlive the switch.
    EXPECT_TRUE(scene->CancellationToken().IsCancellationRequested());
    EXPECT_FALSE(savegame->CancellationToken().IsCancellationRequested());
    EXPECT_FALSE(root->CancellationToken().IsCancellationRequested());
    // The old disposer is still held, so the new one can't share its address by chance.
    EXPECT_NE(world.SceneContainer(SceneIndex::Gameplay)->Resolve<IDisposer>(), scene);
}

TEST_F(StartupTest, TransientScopesAndLoggersAreNewOnEveryRequestAndSinglesAreShared) {
    GameWorld world(GameWorld::WithConsent());
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    for (const auto& container :
         {world.Game().RootContainer(), world.SavegameContainer(), world.SceneContainer(SceneIndex::Main)}) {
        EXPECT_NE(container->Resolve<ITransientDisposer>(), container->Resolve<ITransientDisposer>());
        EXPECT_NE(container->Resolve<ILogger>(), container->Resolve<ILogger>());
        EXPECT_EQ(container->Resolve<ISavegameService>(), container->Resolve<ISavegameService>());
        // The savegame and scene containers must hand out the root's instance and not build one of
        // their own.
        EXPECT_EQ(container->Resolve<ISceneManagementService>(),
                  world.Game().RootContainer()->Resolve<ISceneManagementService>());
    }
}

// One way to break the content: file is relative to the content root, text replaces the whole
// file, and error is a part of the message that start-up has to fail with.
struct BrokenStartCase {
    const char* name;
    const char* file;
    std::string text;
    const char* error;
};

TEST_F(StartupTest, AFailingStartUpStepIsLoggedAndEndsTheRunWithItsError) {
    // The first case is valid JSON whose list leaves out the energy configuration; the second is a
    // lone brace that can't be parsed.
    for (const BrokenStartCase& broken :
         {BrokenStartCase{
              "configuration", "installers/ConfigInstaller.json",
              R"({"objects": [{"name": "ConfigInstaller", "components": [{"type": "ConfigInstaller",
                               "fields": {"_scriptableObjects": ["config/AppConfig.json",
                                 "config/AdvertisementConfig.json", "config/MaxConfig.json",
                                 "config/AnalyticsConfig.json",
                                 "config/AudioConfig.json"]}}]}]})",
              "The configuration EnergyConfig is missing"},
          BrokenStartCase{"main scene", "scenes/Main.json", "{", "scenes/Main.json"}}) {
        SCOPED_TRACE(broken.name);
        // A capture for each case, so the one exception counted below belongs to this run.
        AppLogCapture capture;
        // The content is copied before it is damaged, leaving the authored files as they are. The
        // folder is declared before the world and so outlives it.
        engine::services::testing::TemporaryFolder content;
        std::filesystem::copy(AuthoredContent(), content.Path(), std::filesystem::copy_options::recursive);
        WriteText(content.Path() / broken.file, broken.text);
        GameWorld::Options options = GameWorld::WithConsent();
        options.contentRoot = content.Path();
        GameWorld world(options);
        GameRuntime& game = world.Boot();

        // Fewer than 600 frames means the run ended by itself after the failure.
        EXPECT_LT(game.RunFrames(600), 600);
        ASSERT_TRUE(game.StartupError());
        try {
            // An exception_ptr gives up its message only by being rethrown; the assertion above
            // rules out a null one.
            std::rethrow_exception(game.StartupError());
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), HasSubstr(broken.error));
        }
        ASSERT_THAT(capture.Of(LogKind::Exception), SizeIs(1));
        EXPECT_THAT(capture.Of(LogKind::Exception)[0].message, HasSubstr(broken.error));
        EXPECT_FALSE(world.IsLoaded(SceneIndex::Main));
    }
}

}  // namespace
}  // namespace qf::startup_testing
