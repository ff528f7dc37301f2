/*
 * Exercises the ImGui layer without a window, covering text measuring, the font fallback, the
 * frame cycle and nested contexts. Building a layer makes it the current one, and destroying a
 * nested layer hands that role back to the outer one. A frame runs from NewFrame through drawing
 * to Render, and the background draw list is null until the first NewFrame.
 */
#include "engine/render/ImGuiLayer.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/device/Console.h"

namespace engine::render {
namespace {

TEST(ImGuiLayerTest, MeasuresTextHeadless) {
    ImGuiLayer layer;
    ASSERT_TRUE(layer.HasFontFile()) << "fonts-dejavu-core provides the UI font";
    EXPECT_EQ(ImGuiLayer::Current(), &layer);

    const glm::vec2 play = layer.MeasureText("PLAY", 40);
    EXPECT_GT(play.x, 40);
    EXPECT_NEAR(play.y, 40, 1e-3f);
    // Glyphs scale with the size.
    const glm::vec2 big = layer.MeasureText("PLAY", 80);
    EXPECT_NEAR(big.x, play.x * 2, 1.0f);
    EXPECT_GT(layer.MeasureText("PLAY AGAIN", 40).x, play.x);
    // Proportional: a W is wider than an i.
    EXPECT_GT(layer.MeasureText("WWWW", 40).x, layer.MeasureText("iiii", 40).x * 2);
    // The width is that of the widest line and the height adds up per line, here 2 × 40 = 80.
    const glm::vec2 twoLines = layer.MeasureText("PLAY\nPLAY", 40);
    EXPECT_NEAR(twoLines.x, play.x, 1e-3f);
    EXPECT_NEAR(twoLines.y, 80, 1e-3f);
    EXPECT_EQ(layer.MeasureText("", 40), glm::vec2(0, 0));
    EXPECT_EQ(layer.MeasureText("PLAY", 0), glm::vec2(0, 0));
    // Non-ASCII text of the font's ranges measures like any other.
    EXPECT_GT(layer.MeasureText("Münze – 5€", 40).x, 100);
}

TEST(ImGuiLayerTest, MissingFontFallsBackToTheBuiltInOne) {
    // The capture has to exist before the layer, so that an error reported while the layer loads
    // its font is recorded.
    device::ScopedConsoleCapture console;
    ImGuiLayerOptions options;
    options.FontFile = "/nonexistent/font.ttf";
    ImGuiLayer layer(options);
    EXPECT_FALSE(layer.HasFontFile());
    EXPECT_TRUE(console.Contains(device::ConsoleKind::Error, {"/nonexistent/font.ttf"}));
    EXPECT_GT(layer.MeasureText("PLAY", 20).x, 0);
}

TEST(ImGuiLayerTest, HeadlessFramesOfferTheDrawLists) {
    ImGuiLayer layer;
    EXPECT_EQ(layer.BackgroundDrawList(), nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        // The first frame passes a zero delta, as no time has gone by yet; later ones pass a
        // sixtieth of a second.
        layer.NewFrame({1080, 1920}, frame == 0 ? 0.0f : 1.0f / 60);
        ASSERT_TRUE(layer.InFrame());
        ImDrawList* background = layer.BackgroundDrawList();
        ASSERT_NE(background, nullptr);
        background->AddRectFilled({10, 10}, {200, 100}, IM_COL32(255, 0, 0, 255));
        background->AddText(layer.UiFont(), 48, {20, 20}, IM_COL32_WHITE, "PLAY");
        ImGui::Begin("Debug");
        ImGui::Text("frame %d", frame);
        ImGui::End();
        layer.Render();
        EXPECT_FALSE(layer.InFrame());
        // ImGui's draw data is valid from Render until the next NewFrame, so it is read here.
        const ImDrawData* data = ImGui::GetDrawData();
        ASSERT_NE(data, nullptr);
        // A new window sits out its first frame while ImGui measures it.
        EXPECT_GE(data->CmdListsCount, frame == 0 ? 1 : 2) << "the background list and the debug window";
        EXPECT_EQ(data->DisplaySize.x, 1080);
    }
}

TEST(ImGuiLayerTest, NestedLayersRestoreTheOuterContext) {
    ImGuiLayer outer;
    {
        // The inner scope ends before the outer layer does, so contexts are released in reverse
        // order of creation.
        ImGuiLayer inner;
        EXPECT_EQ(ImGuiLayer::Current(), &inner);
    }
    EXPECT_EQ(ImGuiLayer::Current(), &outer);
    EXPECT_EQ(ImGui::GetCurrentContext(), outer.Context());
}

}  // namespace
}  // namespace engine::render
