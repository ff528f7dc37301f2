/*
 * Lets two whole games, one after the other, share a backend folder and checks how the second
 * resolves the clash between its own savegame and the uploaded one. Device A plays, uploads and
 * shuts down; device B then boots with a savegame of its own and gets the conflict panel, where
 * each test makes a different choice. Results are checked in B's live savegame and in the rows of
 * the backend's database, read directly from its file. The last test takes a screenshot of the
 * panel and counts pixels of its colours.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "engine/services/SqliteStore.h"
#include "engine/ui/Text.h"
#include "game/persistence/cloud/CloudSaveConflictSelectionPanelView.h"
#include "game/persistence/savegame/Savegame.h"
#include "tests/game/startup/GameWorld.h"

namespace qf::startup_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Node paths as Press takes them; they have to follow the names in the panel's hierarchy.
constexpr const char* CloudButton = "RootContext/CloudSaveConflictPanel/Panel/Content/Cloud/Button";
constexpr const char* LocalButton = "RootContext/CloudSaveConflictPanel/Panel/Content/Local/Button";

// Two devices of one player: two data folders on one backend folder, each a whole game.
class TwoDevicesTest : public ::testing::Test {
  protected:
    // The shared backend folder makes both worlds meet in one database, while the differing device
    // id keeps them two devices.
    GameWorld::Options Device(const std::string& id) {
        GameWorld::Options options = GameWorld::WithConsent();
        options.withBlockers = false;
        options.backendFolder = backend.Path();
        options.deviceId = id;
        return options;
    }

    // The database's rows under the path, as path -> JSON value, read straight from the file.
    std::map<std::string, nlohmann::json> Rows(const std::string& under) {
        std::map<std::string, nlohmann::json> rows;
        auto store = engine::services::SqliteStore::InFolder(backend.Path());
        store->Read([&](engine::services::SqliteStore& db) {
            auto select = db.Prepare("SELECT path, value FROM nodes WHERE path LIKE ?1 ORDER BY path");
            // The appended % turns the path into a prefix match. LIKE would also read a % or _
            // inside the given path as a wildcard; "/dev-cloudSave/" has neither.
            select.Bind(1, under + "%");
            while (select.Step()) rows[select.Text(0)] = nlohmann::json::parse(select.Text(1));
        });
        return rows;
    }
    // Finds the uploaded savegame, or gives an empty text when nothing was uploaded. The row's
    // value is a string that itself holds JSON, so callers parse it once more to reach its
    // members.
    std::string RecordText() {
        for (const auto& [path, value] : Rows("/dev-cloudSave/"))
            if (path.ends_with("/Savegame/SavegameJsonString")) return value;
        return {};
    }
    // Each row below a Backups node counts as one text, in path order, so the size of the result
    // is the number of backups.
    std::vector<std::string> BackupTexts() {
        std::vector<std::string> texts;
        for (const auto& [path, value] : Rows("/dev-cloudSave/"))
            if (path.find("/Backups/") != std::string::npos) texts.push_back(value);
        return texts;
    }
    // at() throws when the savegame has no coins entry, where [] would quietly add one with 0.
    static int Coins(GameWorld& world) {
        return world.Savegames()->Savegame()->Data->Currencies->Currencies.at(CurrencyType::Coins);
    }
    // Can be null, so the waiting loops test the pointer before they ask for visibility.
    static CloudSaveConflictSelectionPanelView* Panel(GameWorld& world) {
        return world.Scenes().FindObjectOfType<CloudSaveConflictSelectionPanelView>(true);
    }

    // Device A plays, earns coins and uploads at its next scene switch; its savegame text is returned.
    std::string PlayOnA() {
        // Destroyed on return, so A has shut down before B boots and reaches B through the backend
        // folder alone.
        GameWorld a(Device("device-a"));
        a.Boot();
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void and this one
        // returns the text.
        EXPECT_TRUE(a.RunUntilSettled(SceneIndex::Main));
        a.Game().RunFrames(10);
        // A number easy to recognise later: it is looked for in the uploaded text here and in B's
        // coins after B takes the cloud copy.
        a.Savegames()->Savegame()->Data->Currencies->Currencies[CurrencyType::Coins] = 4321;
        a.SceneService()->SwitchToGameplayScene();
        EXPECT_TRUE(a.RunUntilSettled(SceneIndex::Gameplay));
        a.Game().RunFrames(10);
        const std::string text = RecordText();
        EXPECT_THAT(text, HasSubstr("4321"));
        return text;
    }

    // Device B starts with a savegame of its own and is shown the conflict.
    void StartBUntilThePanelShows(GameWorld& b) {
        // A failed ASSERT in here returns from this helper, not from the test that called it.
        b.Boot();
        ASSERT_TRUE(b.RunUntilSettled(SceneIndex::Main));
        ASSERT_TRUE(b.Game().RunUntil([&] { return Panel(b) && Panel(b)->Visible(); }, 120));
        b.Game().RunFrames(40);
        auto* panel = Panel(b);
        for (auto* entry : {panel->Cloud(), panel->Local()}) {
            ASSERT_TRUE(entry && entry->LastSavedText());
            // The colour tag is part of the text; the screenshot test counts pixels of the same
            // FF6300.
            EXPECT_THAT(entry->LastSavedText()->GetText(), StartsWith("Last played: <color=#FF6300>"));
            EXPECT_THAT(entry->LastSavedText()->GetText(), HasSubstr(" ago"));
        }
    }

    // A member of the fixture, so each test gets a fresh folder that outlives the worlds created
    // in its body.
    engine::services::testing::TemporaryFolder backend;
};

TEST_F(TwoDevicesTest, KeepingTheCloudCopyOnBAdoptsAsSavegameAndKeepsBsOwnAsABackup) {
    const std::string aText = PlayOnA();
    GameWorld b(Device("device-b"));
    StartBUntilThePanelShows(b);
    // Taken before the choice: once the cloud copy is adopted, B's own text can be found in the
    // backup alone.
    const std::string bText = b.Savegames()->GetSavegameJsonString();
    EXPECT_EQ(RecordText(), aText) << "B uploads nothing before the player chose";

    ASSERT_TRUE(b.Press(CloudButton).Reached);
    // The coins are the sign that A's savegame is live in B; the scene is waited for afterwards,
    // because adopting it reloads the game's state.
    ASSERT_TRUE(b.Game().RunUntil([&] { return Coins(b) == 4321; }, 120));
    ASSERT_TRUE(b.RunUntilSettled(SceneIndex::Main));
    b.Game().RunFrames(30);
    EXPECT_FALSE(Panel(b)->Visible());
    // Compares the whole list, so a second backup or a changed character would fail.
    EXPECT_EQ(BackupTexts(), std::vector<std::string>{bText});

    // The next scene switch finds no conflict: B now carries on A's savegame and uploads it.
    b.SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(b.RunUntilSettled(SceneIndex::Gameplay));
    b.Game().RunFrames(30);
    EXPECT_FALSE(Panel(b)->Visible());
    // Compares ids and not whole texts, since B has played on with A's savegame before uploading
    // it.
    EXPECT_EQ(nlohmann::json::parse(RecordText())["Id"], nlohmann::json::parse(aText)["Id"]);
    // Still the one backup from the choice: an upload without a conflict adds none.
    EXPECT_EQ(BackupTexts().size(), 1u);
}

TEST_F(TwoDevicesTest, KeepingTheLocalCopyOnBUploadsItAndKeepsAsAsABackup) {
    const std::string aText = PlayOnA();
    GameWorld b(Device("device-b"));
    StartBUntilThePanelShows(b);
    const int bCoins = Coins(b);

    ASSERT_TRUE(b.Press(LocalButton).Reached);
    b.Game().RunFrames(60);
    EXPECT_FALSE(Panel(b)->Visible());
    EXPECT_EQ(Coins(b), bCoins);
    // B's savegame as uploaded then; its play time has moved on since.
    EXPECT_EQ(nlohmann::json::parse(RecordText())["Id"], b.Savegames()->Savegame()->Id);
    // Of the two documents just the id and Data have to agree, and Data holds the coins that B
    // kept.
    EXPECT_EQ(nlohmann::json::parse(RecordText())["Data"],
              nlohmann::json::parse(b.Savegames()->GetSavegameJsonString())["Data"]);
    // The replaced cloud copy is kept character for character as A uploaded it.
    EXPECT_EQ(BackupTexts(), std::vector<std::string>{aText});
}

TEST_F(TwoDevicesTest, ClosingThePanelKeepsTheConflictForTheNextScene) {
    PlayOnA();
    GameWorld b(Device("device-b"));
    StartBUntilThePanelShows(b);
    // A snapshot of paths and values, so that an upload, a backup or any changed value would show
    // in the comparison at the end.
    const auto rows = Rows("/dev-cloudSave/");
    ASSERT_TRUE(b.Press("RootContext/CloudSaveConflictPanel/Panel/CloseButton").Reached);
    b.Game().RunFrames(40);
    EXPECT_FALSE(Panel(b)->Visible());
    b.SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(b.RunUntilSettled(SceneIndex::Gameplay));
    b.Game().RunFrames(10);
    EXPECT_TRUE(Panel(b)->Visible());
    EXPECT_EQ(Rows("/dev-cloudSave/"), rows) << "no pass ran while the conflict waited";
}

// Device B's conflict panel drawn for real (under Xvfb): both buttons and the highlighted
// last-played times are on screen.
TEST_F(TwoDevicesTest, GlTheConflictPanelIsDrawnWithBothChoicesAndTheirTimes) {
    // Tested before A plays, which spares a whole game run on a machine without a display.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    PlayOnA();
    GameWorld::Options options = Device("device-b");
    options.window = true;
    GameWorld b(options);
    b.Boot();
    // A display can be set and still give no window; that is known only after Boot.
    if (b.Game().IsHeadless()) GTEST_SKIP() << "no OpenGL window";
    ASSERT_TRUE(b.RunUntilSettled(SceneIndex::Main));
    ASSERT_TRUE(b.Game().RunUntil([&] { return Panel(b) && Panel(b)->Visible(); }, 120));
    b.Game().RunFrames(40);
    const auto file = backend.Path() / "conflict.png";
    // Asks for the very next frame. The three frames run below include it, and the status is
    // checked after them.
    ASSERT_TRUE(b.Game().Render().RequestScreenshot(file, b.Game().Loop().FrameCount() + 1));
    b.Game().RunFrames(3);
    ASSERT_EQ(b.Game().Render().Screenshot(), engine::render::ScreenshotStatus::Written);

    const auto image = engine::render::LoadImage(file);
    ASSERT_TRUE(image);
    // The template's colours: keep-cloud green, keep-this-device blue, the last-played orange.
    std::map<std::uint32_t, int> counts;
    // Four bytes make a pixel. Red, green and blue are packed into one number and alpha is
    // dropped: bytes 3F A3 4D become 0x3FA34D. The bound i + 3 keeps an incomplete last pixel from
    // being read.
    for (size_t i = 0; i + 3 < image->Rgba.size(); i += 4)
        ++counts[std::uint32_t(image->Rgba[i]) << 16 | std::uint32_t(image->Rgba[i + 1]) << 8 |
                 image->Rgba[i + 2]];
    // A colour that never occurs reads as 0 and fails here. Only exact matches count and blended
    // edges do not, so the thin letters get a far lower bound than the button faces.
    EXPECT_GT(counts[0x3FA34D], 500) << "the keep-cloud button";
    EXPECT_GT(counts[0x4D86BC], 500) << "the keep-this-device button";
    EXPECT_GT(counts[0xFF6300], 20) << "the last-played times";
}

}  // namespace
}  // namespace qf::startup_testing
