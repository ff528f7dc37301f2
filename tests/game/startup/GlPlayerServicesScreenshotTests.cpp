// The settings panels and the rate-us panel as the player sees them, drawn by the whole game in a
// window and saved as PNGs for a person to look at; CI runs it under Xvfb (game_startup.xvfb_gl).
// Regions are checked, not exact bytes, so font hinting and driver rounding cannot break it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/LocalNotifications.h"
#include "engine/render/Screenshot.h"
#include "engine/time/DateTimeOffset.h"
#include "game/persistence/flags/IFlagsPersistence.h"
#include "game/services/rateus/RateUsModel.h"
#include "game/services/settings/SettingsPanelPresenter.h"
#include "game/ui/panels/IPanelManagementService.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

// A render handler copies every drawn frame into pixels and size, so SaveAndMeasureCard saves
// whatever the last frame run left there. Boot, window check and settling on the main screen
// happen in SetUp; a skip or failed assert there keeps the test body from running.
class GlPlayerServicesScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        GameWorld::Options options = GameWorld::WithConsent();
        options.window = true;
        world = std::make_unique<GameWorld>(options);
        world->Boot();
        // Whether a window was really made is known only after Boot, so this skip cannot stand
        // beside the display check above.
        if (world->Game().IsHeadless()) GTEST_SKIP() << "no OpenGL 3.3 window";
        ASSERT_TRUE(world->RunUntilSettled(SceneIndex::Main, 1200));
        // One place before Present, the frame is fully drawn but not yet handed to the window. A
        // failed read sets size to zero, which SaveAndMeasureCard turns into a share of 0 and so
        // into a failed expectation.
        readBack = world->Game().Loop().AddHandler(
            engine::loop::Phase::Render, engine::render::RenderOrder::Present - 1, [this] {
                if (!world->Game().Render().Renderer().ReadPixels(pixels, size)) size = {0, 0};
            });
    }
    void TearDown() override {
        // The handler captures this fixture and runs in the world's loop, so it goes before the
        // world. It is null when SetUp skipped or failed early, because TearDown still runs then.
        if (readBack) readBack->Dispose();
        world.reset();
    }

    // Waits out the panel's animation, saves the frame and returns the share of pixels in the
    // middle third that are the panel card's colour.
    double SaveAndMeasureCard(const std::string& name) {
        world->Game().RunFrames(90);
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qf-gl-services";
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + ".png");
        EXPECT_TRUE(engine::render::WritePng(file, size, pixels)) << file;
        RecordProperty("screenshot", file.string());
        int card = 0, total = 0;
        // Both axes are cut to their middle third, a ninth of the picture. With a width of 1080, x
        // runs from 360 to 719.
        for (int y = size.y / 3; y < 2 * size.y / 3; ++y) {
            for (int x = size.x / 3; x < 2 * size.x / 3; ++x) {
                // Pixels are four bytes each in rows without padding, so pixel (x, y) starts at (y
                // * width + x) * 4. The cast keeps the product out of int range trouble. Each
                // channel may differ by up to 7 from the card's colour, which absorbs rounding in
                // the driver.
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size.x + x) * 4];
                ++total;
                // #1E2A3A under nothing, the card the panels share.
                if (std::abs(p[0] - 0x1E) < 8 && std::abs(p[1] - 0x2A) < 8 && std::abs(p[2] - 0x3A) < 8)
                    ++card;
            }
        }
        // An empty picture gives 0 instead of a division by zero.
        return total ? static_cast<double>(card) / total : 0;
    }

    std::unique_ptr<GameWorld> world;
    engine::rx::DisposablePtr readBack;
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{0, 0};
};

TEST_F(GlPlayerServicesScreenshotTest, TheMainScreensSettingsPanel) {
    ASSERT_NE(world->Press("MainScreenCanvas/SettingsButton").Clicked, nullptr);
    EXPECT_GT(SaveAndMeasureCard("settings_main"), 0.3) << "the card fills the middle of the screen";
}

TEST_F(GlPlayerServicesScreenshotTest, TheLevelsSettingsPanel) {
    // The read-back handler belongs to the game's loop and not to a scene, so it goes on filling
    // pixels after this switch.
    world->SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(world->RunUntilSettled(SceneIndex::Gameplay, 1200));
    ASSERT_NE(world->Press("HudCanvas/SafeContent/PauseButton").Clicked, nullptr);
    EXPECT_GT(SaveAndMeasureCard("settings_gameplay"), 0.3);
}

TEST_F(GlPlayerServicesScreenshotTest, TheRateUsPanel) {
    // The flow is started but not awaited: it stays open while its panel is up, and the picture is
    // taken in that state.
    auto flow = world->SceneContainer(SceneIndex::Main)->Resolve<IRateUsModel>()->ShowRateUsPanel();
    EXPECT_GT(SaveAndMeasureCard("rate_us"), 0.2);
}

TEST_F(GlPlayerServicesScreenshotTest, TheStoresRatingDialogAndANotificationToastOverTheGame) {
    // With the flag already stored the flow shows no rate-us panel and goes straight to the
    // store's review, which is the dialog wanted in this picture.
    world->SavegameContainer()->Resolve<IFlagsPersistence>()->SetRateUsTriggered(true);
    auto flow = world->SceneContainer(SceneIndex::Main)->Resolve<IRateUsModel>()->ShowRateUsPanel();
    auto& notifications = engine::device::LocalNotificationCentre::Instance();
    engine::device::LocalNotification notification;
    notification.Title = "Lives full";
    notification.Text = "All your lives are back.";
    // A fire time of now makes the notification due at once, so its toast is up within the 30
    // frames run below.
    notification.FireTime = engine::time::DateTimeOffset::UtcNow();
    notifications.Schedule(notification, "quiet_floors_reminders");
    world->Game().RunFrames(30);
    auto* overlay = world->Game().SystemOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->HasDialog()) << "the review was launched";
    EXPECT_EQ(overlay->ToastCount(), 1u);
    // The share is ignored because no panel card is expected here; the call still checks that the
    // PNG could be written.
    SaveAndMeasureCard("review_dialog_and_toast");
    // The flow waits for the dialog, so it can complete only after this call and a few frames to
    // carry the result back.
    overlay->CloseDialog(5);
    world->Game().RunFrames(5);
    EXPECT_TRUE(flow.IsCompleted()) << "the flow ends once the dialog is closed";
}

}  // namespace
}  // namespace qf::startup_testing
