// The loading overlay drawn in a real window over a stand-in for the scene it covers, read back
// and judged by pixel regions. It needs a display; CI runs it under Xvfb (game_startup.xvfb_gl).
// Every frame judged is also written as a PNG under the temporary folder for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RenderRuntime.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/components/FoundationUiComponents.h"
#include "game/startup/scenes/LoadingScreenView.h"
#include "tests/game/startup/ContentFolder.h"
#include "tests/game/ui/PixelFrame.h"

namespace qf::startup_testing {
namespace {

using namespace qf::pixeltesting;

constexpr Rgb kCover{0x14, 0x18, 0x23};    // the overlay's background
constexpr Rgb kBeneath{0x55, 0x60, 0x70};  // the scene under it: mid grey, never near-white

// A whole-screen canvas under the overlay in the colour of kBeneath.
constexpr const char* kBeneathTemplate = R"({"objects": [{"name": "Beneath", "components": [
  {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 0}},
  {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1080, 1920]}}],
  "children": [{"name": "Fill", "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Image", "fields": {"color": "#556070"}}]}]}]})";

class GlLoadingOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        engine::render::RuntimeOptions options;
        options.Window.Size = {360, 640};
        options.Window.Title = "Quiet Floors loading overlay test";
        runtime = std::make_unique<engine::render::RenderRuntime>(options);
        if (runtime->IsHeadless()) GTEST_SKIP() << "no OpenGL 3.3 window";
        runtime->Attach(content.loop);
        ui.Attach(content.loop);
        readBack = content.loop.AddHandler(
            engine::loop::Phase::Render, engine::render::RenderOrder::Present - 1,
            [this] { ASSERT_TRUE(runtime->Renderer().ReadPixels(frame.pixels, frame.size)); });
        RegisterFoundationUiComponents(&content.registry);
        content.CopyAuthored("templates");
        content.CopyAuthored("ui");
        content.Write("templates/test/Beneath.json", kBeneathTemplate);
        content.scenes->Instantiate(content.scenes->LoadTemplate("templates/test/Beneath.json"));
        view = &content.scenes->Instantiate(
            *content.scenes->LoadTemplate("templates/LoadingOverlay.json").GetComponent<LoadingScreenView>());
    }

    void TearDown() override {
        if (readBack) readBack->Dispose();
        if (runtime) ui.Detach();
        content.scenes.reset();
        runtime.reset();
    }

    // The show animation at that progress, drawn.
    void ShowAt(float progress) {
        view->ApplyShowProgress(progress);
        content.loop.Run(2);
        ASSERT_EQ(frame.size, glm::ivec2(360, 640));
    }

    void Save(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qf-gl-loading";
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + ".png");
        ASSERT_TRUE(engine::render::WritePng(file, frame.size, frame.pixels)) << file;
        RecordProperty("screenshot", file.string());
    }

    Region Whole() const { return {0, 0, frame.size.x, frame.size.y}; }
    Rgb At(int x, int y) const { return frame.At(x, y); }

    ContentFolder content;
    engine::ui::UiSystem ui;
    std::unique_ptr<engine::render::RenderRuntime> runtime;
    engine::rx::DisposablePtr readBack;
    Frame frame;
    LoadingScreenView* view = nullptr;
};

bool NearWhite(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST_F(GlLoadingOverlayTest, TheDarkCoverClosesInOnTheLogoThroughACircleAndNothingElseIsBright) {
    const glm::ivec2 centre(180, 320);
    // Early, the opening is wider than the screen's width: the scene shows in the middle and at
    // the sides, the cover only in the corners.
    ShowAt(0.1f);
    Save("OverlayEarly");
    EXPECT_TRUE(Near(At(centre.x, centre.y), kBeneath, 12));
    EXPECT_TRUE(Near(At(4, centre.y), kBeneath, 12));
    EXPECT_TRUE(Near(At(2, 2), kCover, 6));
    EXPECT_TRUE(Near(At(357, 637), kCover, 6));
    EXPECT_EQ(frame.Count(Whole(), NearWhite), 0);

    // Halfway, the opening has closed in to the logo's size: the scene only in the middle.
    ShowAt(0.5f);
    Save("OverlayMidway");
    EXPECT_TRUE(Near(At(centre.x, centre.y), kBeneath, 12));
    EXPECT_TRUE(Near(At(4, centre.y), kCover, 6));
    EXPECT_TRUE(Near(At(centre.x, centre.y + 120), kCover, 6));
    EXPECT_LT(frame.Count(Whole(), NearWhite), Whole().Area() / 100) << "at most the fading logo";

    // At the end the cover is whole; the bright logo ring and the label are all that is bright.
    ShowAt(1.0f);
    Save("OverlayShown");
    const Region middle = Region::Around(centre, 20);
    EXPECT_EQ(frame.Count(middle, NearTo(kCover, 6)), middle.Area()) << "the ring's middle is cover";
    const int bright = frame.Count(Whole(), NearWhite);
    EXPECT_GT(bright, 0) << "the logo";
    EXPECT_LT(bright, Whole().Area() / 20) << "a ring, not a disc";
}

}  // namespace
}  // namespace qf::startup_testing
