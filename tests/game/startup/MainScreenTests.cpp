/*
 * Checks what the main screen's widgets show and which of them take a tap, in the whole game
 * without a window. SetUp boots the world and waits until the main scene has settled; texts are
 * then read by path from the live scene. The first test changes the savegame behind the widgets'
 * backs and goes through a level and back, to tell values that update at once from those read at
 * scene load.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/economy/currencies/ICurrenciesPersistence.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/economy/transactions/ITransactionProcessor.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

using ::testing::MatchesRegex;

// The authored main screen, reached the way the game reaches it, headless.
class MainScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Boot();
        ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    }

    std::string TextAt(const std::string& path) {
        // Paths start below the canvas, so HudCoins/Amount looks up
        // MainScreenCanvas/HudCoins/Amount. A missing object gives a text that names the path, so
        // the failed comparison tells what was not found.
        engine::scene::GameObject* object = world.Scenes().Find("MainScreenCanvas/" + path);
        if (!object) return "<missing " + path + ">";
        return std::string(object->GetComponent<engine::ui::Text>()->GetText());
    }

    // Built before the world and destroyed after it, so errors logged while booting count too.
    AppLogCapture log;
    GameWorld world{GameWorld::WithConsent()};
};

TEST_F(MainScreenTest, TheWidgetsShowLivesAtOnceAndCoinsFromTheLastSceneLoad) {
    EXPECT_EQ(TextAt("HudCoins/Amount"), "0");
    EXPECT_EQ(TextAt("HudEnergy/Amount"), "5");
    EXPECT_EQ(TextAt("HudEnergy/TimeLeft"), "Full");

    auto savegame = world.SavegameContainer();
    savegame->Resolve<ICheatCurrenciesPersistence>()->SetAmount(12345, CurrencyType::Coins);
    // The amount set above and these 5 coins add up to the 12350 expected after the next load of
    // the main scene.
    savegame->Resolve<ITransactionProcessor>()->Process(
        TransactionData::DailyRewardFreeCoin(MakeItemList({{1, 5}})));
    savegame->Resolve<ICheatEnergyModel>()->RemovedAllLife();
    world.Game().RunFrames(3);
    EXPECT_EQ(TextAt("HudCoins/Amount"), "0") << "coins wait for the next scene load";
    EXPECT_EQ(TextAt("HudEnergy/Amount"), "0");
    // The countdown may have lost its first second by the time the text is read, so 30:00 and
    // anything from 29:59 down to 29:50 will do.
    EXPECT_THAT(TextAt("HudEnergy/TimeLeft"), MatchesRegex("30:00|29:5[0-9]"));

    // A round trip through the level loads the main scene again, which is when the coin widget
    // takes the new amount.
    ASSERT_TRUE(world.Press("MainScreenCanvas/PlayButton").Reached);
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
    world.SceneService()->SwitchToMainScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    EXPECT_EQ(TextAt("HudCoins/Amount"), "12350");
    EXPECT_EQ(TextAt("HudEnergy/Amount"), "0");
    EXPECT_TRUE(log.Of(LogKind::Error).empty());
}

TEST_F(MainScreenTest, TheSettingsAndCoinButtonsTakeTheirTapsAndTheLivesWidgetIgnoresIt) {
    EXPECT_TRUE(world.Press("MainScreenCanvas/SettingsButton").Reached);
    EXPECT_TRUE(world.Press("MainScreenCanvas/HudCoins").Reached);
    // The result is not asserted, since this widget has no action; the checks below show that the
    // tap neither left the scene nor logged an error.
    world.Press("MainScreenCanvas/HudEnergy");
    world.Game().RunFrames(30);
    EXPECT_TRUE(world.Settled(SceneIndex::Main));
    EXPECT_TRUE(log.Of(LogKind::Error).empty());
}

}  // namespace
}  // namespace qf::startup_testing
