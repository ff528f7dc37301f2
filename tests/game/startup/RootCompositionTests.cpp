/*
 * Checks what the root container shares with the whole game: panels, toasts, dialogs, the input
 * blocker, the frame rate and the sorting layers. The fixture boots the real game with its own
 * blockers and settles in the main scene before any test body runs. Services are then resolved
 * from the root and used over some frames, and the results are read from the views in the scenes.
 * For the panel test a probe panel is built in code and registered in a container below the root.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/task/Task.h"
#include "engine/ui/SortingLayers.h"
#include "engine/ui/Text.h"
#include "game/foundation/container/IViewPool.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/ui/dialogs/DialogsView.h"
#include "game/ui/dialogs/IDialogsService.h"
#include "game/ui/panels/IPanelManagementService.h"
#include "game/ui/panels/PanelManagementService.h"
#include "game/ui/panels/PanelPresenter.h"
#include "game/ui/toasts/IToasterMessageModel.h"
#include "game/ui/toasts/ToasterMessageView.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

// A panel put together in code over the authored frame and slide config, for a panel type that
// no content has.
class ProbePanelView : public PanelView {};

class ProbePanelPresenter : public PanelPresenter<ProbePanelView> {
  public:
    ProbePanelPresenter(std::shared_ptr<engine::di::Container> container, std::shared_ptr<IDisposer> disposer)
        : PanelPresenter(std::move(container), std::move(disposer)) {}

  protected:
    // The probe has no content to fill in; opening and closing come from the base class.
    void InitializeView() override {}
};

// The whole game started headless over the authored content, with the game's own input blockers,
// settled in the main scene.
class RootCompositionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameWorld::Options options = GameWorld::WithConsent();
        // The panel test reads whether input is really blocked, so the game's own blockers have to
        // stay bound.
        options.withBlockers = false;
        world = std::make_unique<GameWorld>(options);
        world->Boot();
        ASSERT_TRUE(world->RunUntilSettled(SceneIndex::Main));
        root = world->Game().RootContainer();
        ASSERT_TRUE(root);
    }

    void TearDown() override {
        // The probe's scope ends while the game still runs, as its presenter works with services
        // of that game. The world goes second.
        if (probeScope) probeScope->Dispose();
        world.reset();
    }

    // Assumes the default step of 1/60: two seconds are 120 frames, with fractions cut off.
    int Frames(double seconds) { return world->Game().RunFrames(static_cast<int>(seconds * 60)); }

    // The probe panel's view and presenter in a context of their own below the root.
    std::shared_ptr<ProbePanelPresenter> MakeProbePanel() {
        engine::scene::SceneManager& scenes = world->Scenes();
        engine::scene::GameObject& frame =
            scenes.Instantiate(scenes.LoadTemplate("templates/panels/PanelBase.json"));
        // The template only supplies the frame, so the view component is added here by hand.
        auto& view = frame.AddComponent<ProbePanelView>();
        // Read from the loaded template itself; the config is not instantiated into the scene.
        auto* config =
            scenes.LoadTemplate("templates/panels/PanelSlideConfig.json").GetComponent<PanelConfig>();
        engine::scene::Transform* card = frame.GetTransform().Find("Panel");
        // Gives null when the config or the card cannot be found, and the calling test asserts on
        // that.
        if (!config || !card) return nullptr;
        // The view gets its parts before the presenter that will drive it is created.
        view.SetParts(config, card->GetGameObject().GetComponent<engine::ui::RectTransform>(),
                      frame.GetComponent<engine::ui::CanvasScaler>(), nullptr);
        probeView = &view;
        probeContext = root->CreateSubContainer();
        // This shared pointer counts references on Liveness but points at the view. The container
        // can hand it out without owning the component, which belongs to its game object.
        probeContext->Bind<ProbePanelView>().FromInstance(
            std::shared_ptr<ProbePanelView>(view.Liveness(), &view));
        // The scope is passed as an extra argument so that the fixture decides when the presenter
        // ends.
        return probeContext->Instantiate<ProbePanelPresenter>(
            std::static_pointer_cast<IDisposer>(probeScope));
    }

    AppLogCapture log;
    // Held by pointer so that TearDown can end the game at a chosen moment, before the other
    // members are destroyed.
    std::unique_ptr<GameWorld> world;
    std::shared_ptr<engine::di::Container> root;
    std::shared_ptr<engine::di::Container> probeContext;
    std::shared_ptr<Disposer> probeScope = std::make_shared<Disposer>();
    ProbePanelView* probeView = nullptr;
};

TEST_F(RootCompositionTest, TheRootHoldsOnePanelServiceToastModelAndDialogServiceForEveryLevel) {
    const auto panels = root->Resolve<IPanelManagementService>();
    const auto toasts = root->Resolve<IToasterMessageModel>();
    const auto dialogs = root->Resolve<IDialogsService>();
    ASSERT_TRUE(panels && toasts && dialogs);
    EXPECT_TRUE(root->Resolve<IViewPool<DialogsView>>());
    // Resolving from the savegame and scene containers must reach the root's instances. A second
    // binding further down would give a different pointer.
    for (const auto& level : {root, world->SavegameContainer(), world->SceneContainer(SceneIndex::Main)}) {
        ASSERT_TRUE(level);
        EXPECT_EQ(level->Resolve<IPanelManagementService>(), panels);
        EXPECT_EQ(level->Resolve<IToasterMessageModel>(), toasts);
        EXPECT_EQ(level->Resolve<IDialogsService>(), dialogs);
    }
    // The toast presenter starts with the root and registers under its view, like any panel.
    auto* service = dynamic_cast<PanelManagementService*>(panels.get());
    // Find is called on the concrete class, so the interface pointer is cast first.
    ASSERT_NE(service, nullptr);
    EXPECT_NE(service->Find(typeid(ToasterMessageView)), nullptr);
    EXPECT_TRUE(log.Of(LogKind::Error).empty());
}

TEST_F(RootCompositionTest, TheFrameRateAndTheLayerOrderAreTheGames) {
    EXPECT_EQ(world->Game().Loop().TargetFrameRate(), 60);
    // The position in the list is the layer's id: Default is 0 and Overlay is 5.
    const std::vector<std::string> order{"Default", "MatchBar", "Effects", "Hud", "Panels", "Overlay"};
    for (int id = 0; id < static_cast<int>(order.size()); ++id)
        EXPECT_EQ(engine::ui::SortingLayers::IdToName(id), order[static_cast<std::size_t>(id)]) << id;
}

TEST_F(RootCompositionTest, AToastComesFromTheRootTemplateAndOutlivesASceneSwitch) {
    auto toasts = root->Resolve<IToasterMessageModel>();
    EXPECT_EQ(world->Scenes().FindObjectOfType<ToasterMessageView>(true), nullptr) << "made on first use";
    toasts->Show("Progress saved", 0.5f);
    world->Game().RunFrames(2);
    auto* strip = world->Scenes().FindObjectOfType<ToasterMessageView>();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->Visible());
    EXPECT_EQ(strip->Text()->GetText(), "Progress saved");
    // 120 frames are four times the half second asked for, which leaves the strip ample time to go
    // away.
    Frames(2.0);
    EXPECT_FALSE(strip->Visible());

    world->SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(world->RunUntilSettled(SceneIndex::Gameplay));
    toasts->Show("Level 2", 0.5f);
    world->Game().RunFrames(2);
    // The same pointer after the switch means the strip was not destroyed with the main scene and
    // no second one was made.
    EXPECT_EQ(world->Scenes().FindObjectOfType<ToasterMessageView>(), strip) << "the root's one strip";
    EXPECT_EQ(strip->Text()->GetText(), "Level 2");
}

TEST_F(RootCompositionTest, APanelOpensAndClosesThroughTheRootServiceBehindTheRootBlocker) {
    // Held for the whole test so that the presenter stays alive while the service opens and closes
    // its panel by view type.
    auto presenter = MakeProbePanel();
    ASSERT_TRUE(presenter);
    auto panels = root->Resolve<IPanelManagementService>();
    auto blocker = root->Resolve<IRaycastBlockerService>();

    panels->Open<ProbePanelView>();
    world->Game().RunFrames(1);
    EXPECT_TRUE(blocker->IsBlocked()) << "input is held while the panel slides in";
    EXPECT_TRUE(probeView->Visible());
    // Sixty frames let the slide finish, after which the panel is open and input is free again.
    Frames(1.0);
    EXPECT_TRUE(panels->AnyPanelsOpen()->Value());
    EXPECT_FALSE(blocker->IsBlocked());

    panels->Close<ProbePanelView>();
    Frames(1.0);
    EXPECT_FALSE(panels->AnyPanelsOpen()->Value());
    EXPECT_FALSE(probeView->Visible());
    // Closing must give back any block it took, or the game would stay deaf to input.
    EXPECT_FALSE(blocker->IsBlocked());
}

TEST_F(RootCompositionTest, ADialogTakesItsBoxFromTheRootPool) {
    auto dialogs = root->Resolve<IDialogsService>();
    // The result is kept until the end of the test and not dropped while the dialog is showing.
    auto shown = dialogs->DisplayDialog({"Stay out of sight."}, DialogCharacterPosition::Left);
    world->Game().RunFrames(2);
    EXPECT_TRUE(dialogs->Showing());
    auto* box = world->Scenes().FindObjectOfType<DialogsView>();
    ASSERT_NE(box, nullptr);
    // Only the start of the name is compared, so anything that follows it does not matter.
    EXPECT_THAT(box->GetGameObject().Name(), ::testing::StartsWith("DialogBox"));
}

}  // namespace
}  // namespace qf::startup_testing
