/*
 * Checks scene switches from the request to the finished target scene, including dropped requests,
 * failures, savegame reloads and quitting halfway. The fixture settles the game in the main scene
 * and then subscribes to its signals, turning each into a short string in one list. Most tests
 * request a switch, run frames until it settles and compare or count those strings. The last two
 * tests stand alone because they need the game's own blockers or a new game for each case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/loop/Phase.h"
#include "game/foundation/time/ITimeScaleService.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/startup/pause/IPauseService.h"
#include "game/startup/scenes/LoadingScreenView.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// The whole game settled on the main scene, with every step of a switch written down as it
// happens.
class SceneSwitchTest : public ::testing::Test {
  protected:
    // Recording starts only after the game has settled, so the start-up's own scene loads are not
    // in the list.
    SceneSwitchTest() : world(GameWorld::WithConsent()) {
        world.Boot();
        EXPECT_TRUE(world.RunUntilSettled(SceneIndex::Main));
        service = world.SceneService();
        Record();
    }

    ~SceneSwitchTest() override {
        // The callbacks write into members that are destroyed before world is. Ending them here
        // keeps the game's shutdown from calling into those members.
        for (auto& subscription : subscriptions) subscription->Dispose();
    }

    void Record() {
        world.blockers->onEvent = [this](const std::string& event) { events.push_back(event); };
        subscriptions.push_back(service->OnSceneSwitchStarted()->Subscribe(
            [this](const engine::rx::Unit&) { events.push_back("switch-started"); }));
        // The save is the moment at which the overlay is inspected. "overlay-shown" goes in ahead
        // of "save" only if the logo is fully opaque and its mask is back at the original size, so
        // a save during the animation would lack it.
        subscriptions.push_back(world.Savegames()->OnBeforeSave()->Subscribe([this](const engine::rx::Unit&) {
            if (auto* overlay = service->Overlay().Get()) {
                // Remembered so that later callbacks can watch this overlay fade and disappear.
                overlayAtSave = service->Overlay();
                const bool shown = overlay->LogoImage()->GetColor().a == 1.0f &&
                                   overlay->LogoMaskTransform()->SizeDelta() == overlay->OriginalLogoSize();
                if (shown) events.push_back("overlay-shown");
            }
            events.push_back("save");
        }));
        subscriptions.push_back(
            world.Scenes().OnSceneLoaded()->Subscribe([this](engine::scene::Scene* scene) {
                if (scene->BuildIndex() == static_cast<int>(SceneIndex::Loading)) {
                    // A scene count of one means the previous scene had already gone when Loading
                    // arrived.
                    events.push_back(world.Scenes().SceneCount() == 1 ? "loading-alone"
                                                                      : "loading-beside-others");
                } else {
                    // "target-added" says that Loading was still there when the target came in, so
                    // the game was never without a scene at that point.
                    events.push_back(world.IsLoaded(SceneIndex::Loading) ? "target-added" : "target-alone");
                }
            }));
        subscriptions.push_back(
            world.Scenes().OnSceneUnloaded()->Subscribe([this](engine::scene::Scene* scene) {
                if (scene->BuildIndex() == static_cast<int>(SceneIndex::Loading)) {
                    // The active index is part of the text, which shows whether the target had
                    // become active before Loading was removed.
                    events.push_back("loading-unloaded:active=" + std::to_string(world.ActiveSceneIndex()));
                }
            }));
        subscriptions.push_back(service->OnSceneInitialized()->Subscribe([this](const engine::rx::Unit&) {
            // Checked before the scene is reported as initialized, so the list shows that the
            // overlay was gone by then.
            if (overlayAtSave.IsDestroyed()) events.push_back("overlay-destroyed");
            initializedIn.push_back(world.ActiveSceneIndex());
            events.push_back("scene-initialized");
        }));
        // The fade is found by looking at the alpha in each LateUpdate. The flag makes it one
        // entry per switch instead of one per frame.
        subscriptions.push_back(world.Game().Loop().AddHandler(engine::loop::Phase::LateUpdate, [this] {
            auto* overlay = overlayAtSave.Get();
            if (overlay && overlay->CanvasGroup()->Alpha() < 1.0f && !fading) {
                fading = true;
                events.push_back("overlay-fading");
            }
        }));
    }

    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    GameWorld world;
    std::shared_ptr<SceneManagementService> service;
    std::vector<std::string> events;
    std::vector<int> initializedIn;
    std::vector<engine::rx::DisposablePtr> subscriptions;
    engine::scene::Handle<LoadingScreenView> overlayAtSave;
    bool fading = false;
};

struct SwitchCase {
    SceneIndex from;
    SceneIndex to;
};

TEST_F(SceneSwitchTest, MainToGameplayToMainRunsEveryStepInOrderWithOneSaveEach) {
    for (const SwitchCase step : {SwitchCase{SceneIndex::Main, SceneIndex::Gameplay},
                                  SwitchCase{SceneIndex::Gameplay, SceneIndex::Main}}) {
        SCOPED_TRACE(static_cast<int>(step.to));
        events.clear();
        // Without this the second switch would record no "overlay-fading", as the flag would still
        // be set from the first.
        fading = false;
        ASSERT_EQ(world.ActiveSceneIndex(), static_cast<int>(step.from));
        if (step.to == SceneIndex::Gameplay) {
            service->SwitchToGameplayScene();
        } else {
            service->SwitchToMainScene();
        }
        ASSERT_TRUE(world.RunUntilSettled(step.to));
        // The match is exact in order and number, so a second save or a repeated step fails as
        // well as a missing one.
        EXPECT_THAT(events,
                    ElementsAre("switch-started", "overlay-shown", "save", "loading-alone",
                                "blockers-cleared", "mask-removed", "target-added",
                                "loading-unloaded:active=" + std::to_string(static_cast<int>(step.to)),
                                "overlay-fading", "overlay-destroyed", "scene-initialized"));
        EXPECT_EQ(world.Scenes().FindObjectsOfType<LoadingScreenView>(true).size(), 0u);
    }
}

TEST_F(SceneSwitchTest, RequestsDuringASwitchAreDroppedAndTheFirstLoadNeverCountedAsASwitch) {
    EXPECT_EQ(Count("switch-started"), 0);
    service->SwitchToGameplayScene();
    // One repeat comes in the same frame and two more requests follow ten frames later, so both an
    // early and a running switch are covered.
    service->SwitchToGameplayScene();
    world.Game().RunFrames(10);
    service->SwitchToMainScene();
    service->SwitchToGameplayScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
    // Another sixty frames would bring to light a request that had been queued instead of dropped.
    world.Game().RunFrames(60);
    EXPECT_EQ(Count("switch-started"), 1);
    EXPECT_EQ(Count("save"), 1);
    EXPECT_EQ(Count("scene-initialized"), 1);
    EXPECT_EQ(world.ActiveSceneIndex(), static_cast<int>(SceneIndex::Gameplay));
}

TEST_F(SceneSwitchTest, ASwitchPutsTimeBackToNormalWhetherPausedOrSlowed) {
    struct TimeCase {
        float scale;
        bool paused;
    };
    auto pause = world.Game().RootContainer()->Resolve<IPauseService>();
    auto timeScale = world.Game().RootContainer()->Resolve<ITimeScaleService>();
    for (const TimeCase time : {TimeCase{0.1f, false}, TimeCase{0.5f, true}}) {
        // The request is held past the checks and not disposed of, so a scale of 1 can only come
        // from the switch having cleared it.
        auto slowMotion = timeScale->Request(TimeScaleLayer::SlowMotion, time.scale);
        if (time.paused) pause->Pause();
        service->SwitchToGameplayScene();
        ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
        EXPECT_FLOAT_EQ(world.Game().Loop().TimeScale(), 1.0f);
        EXPECT_FALSE(pause->IsPaused());
    }
}

TEST_F(SceneSwitchTest, AFailingStepIsLoggedAndLeavesNoOverlayBlockerOrBusyFlagBehind) {
    struct FailureCase {
        const char* name;
        SceneIndex broken;
        const char* file;
    };
    for (const FailureCase failure :
         {FailureCase{"loading scene", SceneIndex::Loading, "scenes/Loading.json"},
          FailureCase{"target scene", SceneIndex::Gameplay, "scenes/Gameplay.json"}}) {
        SCOPED_TRACE(failure.name);
        // A new capture for each case, so that exactly one exception can be expected in both.
        AppLogCapture log;
        events.clear();
        // Points the scene's index at a file that does not exist, which makes the switch fail at
        // just that load.
        world.Scenes().RegisterScene(static_cast<int>(failure.broken), "scenes/NoSuchScene.json");
        // Leaves a block open on purpose, to see that the failure path lifts it too.
        world.blockers->Block();
        service->SwitchToGameplayScene();
        // Waits only for the service to become idle, because a failed switch does not reach its
        // target and would not settle there.
        world.Game().RunUntil([this] { return !service->IsLoading(); }, 600);

        EXPECT_FALSE(service->IsLoading());
        ASSERT_THAT(log.Of(LogKind::Exception), SizeIs(1));
        EXPECT_THAT(log.Of(LogKind::Exception)[0].message, HasSubstr("NoSuchScene.json"));
        EXPECT_FALSE(service->Overlay());
        EXPECT_TRUE(overlayAtSave.IsDestroyed());
        EXPECT_FALSE(world.blockers->IsBlocked());
        EXPECT_EQ(Count("scene-initialized"), 0);

        // The game is not stuck: the next switch runs.
        world.Scenes().RegisterScene(static_cast<int>(failure.broken), failure.file);
        service->SwitchToMainScene();
        ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
        // The failed switch added none, so this one comes from the switch to the main scene.
        EXPECT_EQ(Count("scene-initialized"), 1);
    }
}

TEST_F(SceneSwitchTest, AReloadRequestedDuringASwitchRunsAfterItOverTheReplacedSavegame) {
    auto savegames = world.Savegames();
    const auto oldContext = service->CurrentSavegameContext();
    // Holding the old object keeps its address in use, so the comparison with the new one below
    // cannot match by chance.
    const auto oldCurrencies = world.SavegameContainer()->Resolve<CurrenciesSavegame>();

    service->SwitchToGameplayScene();
    // Five frames in, the switch is under way, so the reload has to be queued.
    world.Game().RunFrames(5);
    auto document = nlohmann::ordered_json::parse(savegames->GetSavegameJsonString());
    document["Id"] = "replaced-savegame";
    ASSERT_TRUE(savegames->Overwrite(document.dump()));
    // The savegame is replaced first, and the reload then builds a new context over it.
    service->ReloadSavegameScene();
    EXPECT_TRUE(service->IsReloadQueued());

    // The reload starts the moment the switch ends.
    ASSERT_TRUE(world.Game().RunUntil([this] { return Count("scene-initialized") == 1; }, 600));
    EXPECT_FALSE(service->IsReloadQueued());
    // The reload is already running when the first switch reports its scene, with no idle frame
    // between them.
    EXPECT_TRUE(service->IsLoading());
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    EXPECT_TRUE(oldContext.IsDestroyed());
    ASSERT_TRUE(service->CurrentSavegameContext());
    const auto newCurrencies = world.SavegameContainer()->Resolve<CurrenciesSavegame>();
    EXPECT_NE(newCurrencies, oldCurrencies);
    // The new container must hand out the very object inside the current savegame, not a copy of
    // it.
    EXPECT_EQ(newCurrencies, savegames->Savegame()->Data->Currencies);
    EXPECT_EQ(savegames->Savegame()->Id, "replaced-savegame");
    EXPECT_THAT(initializedIn,
                ElementsAre(static_cast<int>(SceneIndex::Gameplay), static_cast<int>(SceneIndex::Main)));
}

TEST_F(SceneSwitchTest, AReloadEndsTheCurrentSceneBeforeItEndsTheSavegameContext) {
    auto mainScope = world.SceneContainer(SceneIndex::Main)->Resolve<IDisposer>();
    auto savegameScope = world.SavegameContainer()->Resolve<IDisposer>();
    std::vector<std::string> order;
    // These callbacks run when each scope is cancelled, so the list shows the order in which the
    // two contexts end.
    auto mainEnded = mainScope->CancellationToken().Register([&] { order.push_back("main-scene-context"); });
    auto savegameEnded = savegameScope->CancellationToken().Register([&] {
        // Records whether the main scene was still loaded when the savegame context ended beneath
        // it.
        order.push_back(world.IsLoaded(SceneIndex::Main) ? "savegame-context-under-main"
                                                         : "savegame-context");
    });

    service->ReloadSavegameScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    EXPECT_THAT(order, ElementsAre("main-scene-context", "savegame-context"));
    EXPECT_NE(world.SavegameContainer()->Resolve<IDisposer>(), savegameScope);
    EXPECT_EQ(Count("switch-started"), 1);
    EXPECT_EQ(Count("save"), 1);
}

TEST(SceneSwitchBlockerTest, TheGamesOwnBlockersAreLiftedBeforeTheTargetSceneLoads) {
    GameWorld::Options options = GameWorld::WithConsent();
    options.withBlockers = false;
    GameWorld world(options);
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    auto blocker = world.Game().RootContainer()->Resolve<IRaycastBlockerService>();
    // Blocked twice, so that lifting a single block would not be enough.
    blocker->Block();
    blocker->Block();
    // Starts as true so that the test also fails if the gameplay scene never reports that it
    // loaded.
    bool blockedWhenGameplayLoaded = true;
    auto loaded = world.Scenes().OnSceneLoaded()->Subscribe([&](engine::scene::Scene* scene) {
        if (scene->BuildIndex() == static_cast<int>(SceneIndex::Gameplay))
            blockedWhenGameplayLoaded = blocker->IsBlocked();
    });
    world.SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
    EXPECT_FALSE(blockedWhenGameplayLoaded);
    loaded->Dispose();
}

TEST(SceneSwitchQuitTest, QuittingAtAnyPointOfASwitchEndsCleanly) {
    // Into the switch: before its first wait, during the overlay, around Loading, during the fade.
    for (const int frames : {0, 1, 10, 32, 34, 40, 48}) {
        SCOPED_TRACE(frames);
        AppLogCapture log;
        GameWorld world(GameWorld::WithConsent());
        world.Boot();
        ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
        world.SceneService()->SwitchToGameplayScene();
        world.Game().RunFrames(frames);
        // Called by hand so that the log is read after the teardown. The destructor then finds no
        // runtime and does nothing.
        world.Shutdown();
        EXPECT_THAT(log.Of(LogKind::Exception), SizeIs(0));
        EXPECT_THAT(log.Of(LogKind::Error), SizeIs(0));
    }
}

}  // namespace
}  // namespace qf::startup_testing
