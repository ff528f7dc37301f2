/*
 * Checks how a screen size becomes a canvas scale, first as plain arithmetic over a table, then on
 * a live canvas. The live tests set the screen through a scoped override, run a layout pass and
 * read back the scale factor and rectangles. Size is in canvas units while WorldRect is in screen
 * pixels, so the two differ by the scale factor.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

// For MatchWidthOrHeight, a match of 0 follows the width ratio alone and 1 the height ratio alone.
struct ScaleCase {
    glm::vec2 screen;
    glm::vec2 reference;
    ScreenMatchMode mode;
    float match;
    float expected;
};

TEST(CanvasScalerMathTest, ScalesWithTheScreenByTheMatchMode) {
    // Each ratio is screen over reference: 2340 / 1920 = 1.21875 by height. For 1920x1080 the
    // ratios are 1.778 and 0.5625; Expand takes the smaller and Shrink the larger. A 0x0 screen
    // has no usable ratio and must give 1.
    const ScaleCase cases[] = {
        {{1080, 1920}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0, 1},
        {{1080, 2340}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0, 1},
        {{1080, 2340}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1, 1.21875f},
        {{1080, 2340}, {1080, 2340}, ScreenMatchMode::MatchWidthOrHeight, 1, 1},
        {{540, 960}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.5f},
        {{2160, 3840}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0, 2},
        {{1920, 1080}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0, 1920.0f / 1080},
        {{1920, 1080}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1, 0.5625f},
        // Half way in log space: twice as wide and half as tall cancel out.
        {{2160, 960}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1},
        {{1920, 1080}, {1080, 1920}, ScreenMatchMode::Expand, 0, 0.5625f},
        {{1920, 1080}, {1080, 1920}, ScreenMatchMode::Shrink, 0, 1920.0f / 1080},
        {{0, 0}, {1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0, 1},
    };
    for (const ScaleCase& c : cases) {
        // Names the row in a failure message, which would otherwise show only the two numbers.
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " mode "
                                          << static_cast<int>(c.mode) << " match " << c.match);
        EXPECT_NEAR(CanvasScaler::ScaleForScreen(c.screen, c.reference, c.mode, c.match), c.expected, 1e-5f);
    }
}

class CanvasScalerTest : public UiFixture {};

TEST_F(CanvasScalerTest, TheRootCanvasCoversTheScreenInReferenceUnits) {
    struct Case {
        int width;
        int height;
        float match;
        float scale;
        glm::vec2 canvasSize;
    };
    // The canvas size is the screen divided by the scale: 1920 / 0.5625 = 3413.333 and 1080 /
    // 0.5625 = 1920. These values hold only for a reference of 1080x1920.
    const Case cases[] = {
        {1080, 1920, 0, 1, {1080, 1920}},
        {1080, 2340, 0, 1, {1080, 2340}},
        {540, 960, 0, 0.5f, {1080, 1920}},
        {1440, 2560, 1, 4.0f / 3, {1080, 1920}},
        {1920, 1080, 1, 0.5625f, {3413.333f, 1920}},
    };
    // One canvas serves all the rows, so each pass must also replace the layout left by the row
    // before.
    scene::GameObject& canvasObject = MakeCanvas();
    auto& scaler = *canvasObject.GetComponent<CanvasScaler>();
    auto& canvas = *canvasObject.GetComponent<Canvas>();
    auto& rect = *canvasObject.GetComponent<RectTransform>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        // Ends with the loop body, so it has to be a named variable that outlives the checks
        // below.
        device::Screen::Override size(c.width, c.height);
        scaler.SetMatchWidthOrHeight(c.match);
        ui->UpdateLayout();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(rect.Size().x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(rect.Size().y, c.canvasSize.y, 1e-2f);
        // World space under a screen canvas is screen pixels.
        const Rect world = rect.WorldRect();
        EXPECT_NEAR(world.X, 0, 1e-2f);
        EXPECT_NEAR(world.Y, 0, 1e-2f);
        EXPECT_NEAR(world.Width, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(world.Height, static_cast<float>(c.height), 1e-2f);
    }
}

TEST_F(CanvasScalerTest, AMinimisedScreenKeepsTheLastLayoutAndHitsNothing) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& button = MakeButton("Play", canvas, {540, 960});
    ui->UpdateLayout();
    const Rect before = button.GetComponent<RectTransform>()->WorldRect();
    {
        device::Screen::Override minimised(0, 0);
        ui->UpdateLayout();
        EXPECT_EQ(canvas.GetComponent<RectTransform>()->Size(), glm::vec2(1080, 1920));
        EXPECT_EQ(button.GetComponent<RectTransform>()->WorldRect(), before);
        // The kept rectangle still covers this point, so the miss comes from the screen having no
        // size.
        EXPECT_EQ(ui->Raycast({540, 960}), nullptr);
        EXPECT_TRUE(ui->DrawOrder().empty());
    }
    // No layout call follows the end of the override: the raycast itself has to work again with
    // the restored screen.
    EXPECT_EQ(ui->Raycast({540, 960}), &button);
}

TEST_F(CanvasScalerTest, ConstantPixelSizeUsesTheAuthoredFactor) {
    scene::GameObject& canvasObject = MakeCanvas();
    auto& scaler = *canvasObject.GetComponent<CanvasScaler>();
    scaler.SetUiScaleMode(ScaleMode::ConstantPixelSize);
    // Two pixels per unit on a 1080x1920 screen leave a canvas of 540x960 units.
    scaler.SetScaleFactor(2);
    ui->UpdateLayout();
    EXPECT_EQ(canvasObject.GetComponent<Canvas>()->ScaleFactor(), 2);
    EXPECT_EQ(canvasObject.GetComponent<RectTransform>()->Size(), glm::vec2(540, 960));
}

}  // namespace
}  // namespace engine::ui
