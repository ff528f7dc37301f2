/*
 * Counts the vertices the UI adds to ImGui's background draw list to tell what was drawn, with no
 * window needed. Each test takes a count as a baseline, changes one thing and compares the next
 * frame with it. The counts are compared with each other or with zero, so the exact number for a
 * shape does not matter.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "UiTestSupport.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/Material.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

// Headless, the ImGui layer still runs frames, so the UI's draw lists can be read back.
class DrawingTest : public UiFixture {
  protected:
    // The count is read after the UI has drawn and before Render ends the frame. Layout runs first
    // so that changes made since the last call are included.
    int VerticesOfAFrame() {
        gui.NewFrame({1080, 1920}, 1.0f / 60);
        ui->UpdateLayout();
        ui->DrawToImGui();
        const int vertices = gui.BackgroundDrawList()->VtxBuffer.Size;
        gui.Render();
        return vertices;
    }

    render::ImGuiLayer gui;
};

TEST_F(DrawingTest, DrawsWhatIsVisibleAndNothingElse) {
    EXPECT_EQ(VerticesOfAFrame(), 0);
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& panel = MakeImage("Panel", canvas, {540, 960}, {600, 400});
    const int panelOnly = VerticesOfAFrame();
    EXPECT_GT(panelOnly, 0);

    auto& label = MakeRect("Label", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<Text>();
    // Covers a coloured run and an inline sprite in one label.
    label.SetText("<color=#FFD54A>12</color> <sprite=\"InlineSprites\" name=\"004_icon_coin\">");
    label.SetAlignment(TextAnchor::MiddleCenter);
    const int withText = VerticesOfAFrame();
    EXPECT_GT(withText, panelOnly);

    canvas.AddComponent<CanvasGroup>().SetAlpha(0);
    EXPECT_EQ(VerticesOfAFrame(), 0);
    canvas.GetComponent<CanvasGroup>()->SetAlpha(1);
    // The alpha is back at 1, so the zero now comes from the inactive panel, which takes its child
    // label with it.
    panel.SetActive(false);
    EXPECT_EQ(VerticesOfAFrame(), 0);
}

TEST_F(DrawingTest, EverySpriteShapeAndFillDraws) {
    scene::GameObject& canvas = MakeCanvas();
    int x = 100;
    for (const char* path : {"UiSprites/RoundedRect", "UiSprites/Circle", "UiSprites/Ring", "UiSprites/Close",
                             "InlineSprites/005_icon_energy"}) {
        auto& image = *MakeImage(path, canvas, {x, 200}, {120, 120}).GetComponent<Image>();
        image.SetSprite(SpriteLibrary::Global().Resolve(path));
        // Images 120 wide placed 150 apart do not overlap.
        x += 150;
    }
    const int base = VerticesOfAFrame();
    EXPECT_GT(base, 0);

    auto& bar = *MakeImage("Bar", canvas, {540, 600}, {400, 40}).GetComponent<Image>();
    bar.SetType(ImageType::Filled);
    bar.SetFillAmount(0);
    // An empty bar adds no vertices, so the count equals that of the five sprites alone.
    EXPECT_EQ(VerticesOfAFrame(), base);
    bar.SetFillAmount(0.5f);
    EXPECT_GT(VerticesOfAFrame(), base);
    bar.SetFillMethod(FillMethod::Radial360);
    EXPECT_GT(VerticesOfAFrame(), base);

    // A shining material adds its band.
    auto shine = std::make_shared<render::Material>();
    shine->SetFloat("_ShineLocation", 0.5f);
    bar.SetFillMethod(FillMethod::Horizontal);
    // Measured again because the fill method has just changed; the material is then the only
    // difference.
    const int plain = VerticesOfAFrame();
    bar.SetMaterial(shine);
    EXPECT_GT(VerticesOfAFrame(), plain);
}

}  // namespace
}  // namespace engine::ui
