#ifdef QF_DEVELOPMENT_BUILD

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/debugpanel/DebugPanel.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/Window.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/ui/PixelFrame.h"

namespace qf {
namespace {

using namespace pixeltesting;
using startup_testing::GameWorld;

constexpr Rgb kMainBackground{0x1B, 0x21, 0x30};

// The game in a window under a display, the debug options panel open over the main screen; the
// frame is kept as test-data/debug_panel.png beside the tests.
TEST(GlDebugPanelTest, TheOptionsPanelIsDrawnOverTheMainScreen) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    GameWorld::Options options = GameWorld::WithConsent();
    options.window = true;
    GameWorld world(options);
    GameRuntime& game = world.Boot();
    if (game.IsHeadless()) GTEST_SKIP() << "no OpenGL 3.3 window";
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    auto panel = engine::debugpanel::DebugPanel::Instance();
    ASSERT_NE(panel, nullptr);
    panel->Open();
    game.RunFrames(5);

    Frame frame;
    ASSERT_TRUE(game.Render().Renderer().ReadPixels(frame.pixels, frame.size));
    ASSERT_GT(frame.size.x, 300);
    const std::filesystem::path file = std::filesystem::current_path() / "test-data" / "debug_panel.png";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(game.Render().RequestScreenshot(file, game.Loop().FrameCount() + 1));
    game.RunFrames(2);
    EXPECT_EQ(game.Render().Screenshot(), engine::render::ScreenshotStatus::Written);

    // The window covers the upper half of the main screen with light text on it; the lower part
    // still shows the main screen.
    const Region panelBody{20, frame.size.y / 2, frame.size.x - 20, frame.size.y - 80};
    ASSERT_GT(panelBody.Area(), 0);
    EXPECT_LT(frame.Count(panelBody, NearTo(kMainBackground, 6)), panelBody.Area() / 10);
    EXPECT_GT(frame.Count(panelBody, Bright), 500) << "the options are legible text";
    const Region below{20, 20, 80, frame.size.y / 4};
    EXPECT_GT(frame.Count(below, NearTo(kMainBackground, 6)), below.Area() / 2);
}

// Presses go to the window as a player's would: on the corner button they are ImGui's, elsewhere
// the game's.
TEST(GlDebugPanelTest, APressOnTheCornerButtonOpensThePanelAndNeverReachesTheGame) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    GameWorld::Options options = GameWorld::WithConsent();
    options.window = true;
    GameWorld world(options);
    GameRuntime& game = world.Boot();
    if (game.IsHeadless()) GTEST_SKIP() << "no OpenGL 3.3 window";
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    auto panel = engine::debugpanel::DebugPanel::Instance();
    ASSERT_NE(panel, nullptr);
    SDL_Window* window = game.Render().GetWindow()->Handle();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);

    auto press = [&](int x, int y) {
        SDL_WarpMouseInWindow(window, x, y);
        game.RunFrames(3);
        bool wentDown = false;
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            SDL_PushEvent(&event);
            game.RunFrames(1);
            wentDown = wentDown || game.Render().Input().Pointer().WentDown;
        }
        return wentDown;
    };
    EXPECT_FALSE(press(30, height - 20)) << "the game saw a press on the debug button";
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(press(width - 30, height - 30)) << "away from the panel the press is the game's";
}

}  // namespace
}  // namespace qf

#endif
