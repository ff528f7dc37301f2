/*
 * Drives the debug savegame panel inside a booted game with simulated taps and presses, then reads
 * the live savegame, the panel and the scene service to see what happened. The fixture looks up
 * the presenter once and keeps it across loads. A successful load sends the game through a scene
 * switch that closes the panel, so a test settles on the main screen first and reopens the panel
 * before it taps another row.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTesting.h"
#include "game/debug/savegames/DebugSavegamePanelPresenter.h"
#include "game/economy/CurrencyType.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/ui/panels/IPanelManagementService.h"
#include "tests/game/startup/GameWorld.h"

namespace qf {
namespace {

using startup_testing::GameWorld;
using ::testing::ElementsAre;

// The game on its main screen with the debug savegame panel opened through the panel service, as
// the settings panel's debug button does.
class DebugSavegamePanelTest : public ::testing::Test {
  protected:
    DebugSavegamePanelTest() : world(GameWorld::WithConsent()) {
        world.Boot();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // boot is recorded here and the set-up goes on.
        EXPECT_TRUE(world.RunUntilSettled(SceneIndex::Main));
        // The presenters are resolved by their common interface and told apart by a cast; with no
        // match the member stays null.
        for (const auto& presenter : world.Game().RootContainer()->ResolveAll<IPanelPresenter>())
            if (auto found = std::dynamic_pointer_cast<DebugSavegamePanelPresenter>(presenter))
                this->presenter = found;
        OpenPanel();
    }

    void OpenPanel() {
        world.Game().RootContainer()->Resolve<IPanelManagementService>()->Open(
            typeid(DebugSavegamePanelView));
        world.Game().RunFrames(40);
    }
    // HasView is asked first, so View is reached only while there is a view.
    bool PanelShown() { return presenter->HasView() && presenter->View().Visible(); }

    // The path of a button of the panel, wherever the panel was placed.
    std::string PathOf(const char* button) {
        // Built from the button upwards: a view object named V under a root R gives
        // R/V/Panel/QuickLoadButton. The loop ends at the object without a parent.
        std::string path = std::string("Panel/") + button;
        for (engine::scene::Transform* at = &presenter->View().GetGameObject().GetTransform(); at;
             at = at->Parent())
            path = at->GetGameObject().Name() + "/" + path;
        return path;
    }
    bool Press(const char* button) {
        const bool reached = world.Press(PathOf(button).c_str()).Reached;
        world.Game().RunFrames(3);
        return reached;
    }
    // Parsing and dumping again removes differences in spacing and member order, and members
    // outside Data do not take part in the comparison.
    std::string DataOf(const std::string& savegameJson) {
        return nlohmann::json::parse(savegameJson).at("Data").dump();
    }

    // Refers into the savegame that is live at the time of the call. A load replaces that
    // savegame, so call this again afterwards instead of keeping the reference.
    int& Coins() {
        return world.Savegames()->Savegame()->Data->Currencies->Currencies.at(CurrencyType::Coins);
    }

    std::vector<engine::scene::GameObject*> Rows() {
        std::vector<engine::scene::GameObject*> rows;
        engine::scene::Transform& list = *presenter->View().SavegameListParent();
        for (std::size_t i = 0; i < list.ChildCount(); ++i) rows.push_back(&list.GetChild(i).GetGameObject());
        return rows;
    }

    // A finger on the row, as the player would tap it.
    void Tap(const engine::scene::GameObject& row) {
        // The centre is measured upwards from the bottom of the screen while the tap counts down
        // from the top, hence the flip: on a screen 1000 high, a centre at 300 is tapped at 700.
        const glm::vec2 center = engine::ui::ScreenCenterOf(row);
        world.Game().Render().Script().Tap(
            {center.x, static_cast<float>(engine::device::Screen::Height()) - center.y});
        world.Game().RunFrames(3);
    }

    GameWorld world;
    std::shared_ptr<DebugSavegamePanelPresenter> presenter;
};

TEST_F(DebugSavegamePanelTest, ListsTheAuthoredSavegamesInOrderOneRowBelowTheOther) {
    ASSERT_NE(presenter, nullptr) << "the presenter is the root's in every build";
    ASSERT_TRUE(PanelShown());
    std::vector<std::string> names;
    std::vector<float> heights;
    for (engine::scene::GameObject* row : Rows()) {
        names.push_back(row->GetComponent<DebugSavegameItemView>()->Button()->Label()->GetText());
        heights.push_back(engine::ui::ScreenCenterOf(*row).y);
    }
    EXPECT_THAT(names, ElementsAre("Fresh game", "Rich player", "No lives left"));
    ASSERT_EQ(heights.size(), 3u);
    // Screen heights grow upwards, so a row further down the list has the smaller value.
    EXPECT_GT(heights[0], heights[1]);
    EXPECT_GT(heights[1], heights[2]);
}

TEST_F(DebugSavegamePanelTest, APreparedSavegameReplacesTheLiveOneAndReturnsToTheMainScreen) {
    Tap(*Rows().at(1));
    // The new coins are already there after the three frames of the tap, before the test waits for
    // the main screen to settle.
    EXPECT_EQ(Coins(), 99999);
    EXPECT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(world.Savegames()->Savegame()->Id, "0d3b9a8e-0000-4000-8000-000000000002");

    OpenPanel();
    // The rows are collected again because the panel was closed and reopened since the first tap.
    Tap(*Rows().at(2));
    EXPECT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    EXPECT_EQ(world.Savegames()->Savegame()->Data->Energy->CurrentAmount, 0);
}

TEST_F(DebugSavegamePanelTest, QuickLoadBringsBackTheQuickSaveAndDoesNothingWithoutOne) {
    Coins() = 40;
    EXPECT_TRUE(Press("QuickLoadButton"));
    EXPECT_TRUE(PanelShown()) << "nothing quick-saved, nothing loaded";
    EXPECT_FALSE(world.SceneService()->IsSwitching());

    EXPECT_TRUE(Press("QuickSaveButton"));
    // The live value is moved away from the saved 40, so a quick load that did nothing would leave
    // 12 and fail below.
    Coins() = 12;
    EXPECT_TRUE(Press("QuickLoadButton"));
    EXPECT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    EXPECT_EQ(Coins(), 40);
}

TEST_F(DebugSavegamePanelTest, TextThatIsNoSavegameLeavesTheSavegameAndThePanelAsTheyWere) {
    const std::string id = world.Savegames()->Savegame()->Id;
    const std::string before = DataOf(world.Savegames()->GetSavegameJsonString());
    // This is valid JSON, but its version is a word, so it fails as a savegame and not as text.
    presenter->LoadSavegame("{\"Version\": \"eleven\"}");
    world.Game().RunFrames(3);
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(world.SceneService()->IsSwitching());
    EXPECT_EQ(world.Savegames()->Savegame()->Id, id);
    EXPECT_EQ(DataOf(world.Savegames()->GetSavegameJsonString()), before);
}

TEST_F(DebugSavegamePanelTest, NoSavegameIsLoadedWhileAScreenSwitches) {
    // No frame runs between this call and the load, so the load meets a switch that is still under
    // way.
    world.SceneService()->SwitchToGameplayScene();
    // Entry 1 is the rich player with 99999 coins, so a balance of 0 proves that it was not taken
    // over. The second check, after the switch, would catch a load that was merely postponed.
    presenter->LoadSavegame(
        world.Game().RootContainer()->Resolve<IDebugSavegameConfig>()->Savegames().at(1).Savegame());
    EXPECT_EQ(Coins(), 0);
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay)) << "the switch runs on undisturbed";
    EXPECT_EQ(Coins(), 0);
}

}  // namespace
}  // namespace qf
