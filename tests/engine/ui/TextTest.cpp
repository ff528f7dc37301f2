/*
 * Checks line breaking in LayoutText and the Text component that feeds it. The first test calls
 * the layout function directly with parsed text and a sprite for each sprite run; the others go
 * through a Text on a canvas and read its Layout. Widths follow from a fixed character width of
 * half the font size, so the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/device/Console.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

// Without an ImGui layer every character is half the font size wide: size 10 gives 5 per
// character, which keeps the expected breaks readable.
std::vector<std::string> Lines(const RichTextResult& text, const TextLayout& layout) {
    std::vector<std::string> lines;
    for (const TextLayoutLine& line : layout.Lines) {
        std::string out;
        // A line owns a stretch of the shared item list, starting at FirstItem. "red and " is made
        // of two items, because the colour changes inside it.
        for (std::uint32_t i = 0; i < line.ItemCount; ++i) {
            const TextLayoutItem& item = layout.Items[line.FirstItem + i];
            out += item.ItemKind == RichTextRun::Kind::Sprite
                       ? std::string("[S]")
                       : text.Plain.substr(item.Begin, item.End - item.Begin);
        }
        lines.push_back(out);
    }
    return lines;
}

struct WrapCase {
    const char* source;
    float maxWidth;
    std::vector<std::string> lines;
    std::vector<float> widths;
};

TEST(TextLayoutTest, BreaksAtBlanksToFitTheWidth) {
    // With a current ImGui layer the fixed character width would not apply and the widths below
    // would be wrong.
    ASSERT_EQ(render::ImGuiLayer::Current(), nullptr);
    // A width of 0 means no wrapping. The blank at a break stays with its line but is not
    // measured: "aaaa bbbb " counts nine characters, 45. A word wider than the limit is not split,
    // so "toolongword" takes 55 of an allowed 20. The sprite is as wide as the font size, which
    // gives 4 * 5 + 10 = 30.
    const WrapCase cases[] = {
        {"aaaa bbbb cccc", 50, {"aaaa bbbb ", "cccc"}, {45, 20}},
        {"aaaa bbbb cccc", 0, {"aaaa bbbb cccc"}, {70}},
        {"one\ntwo", 0, {"one", "two"}, {15, 15}},
        {"toolongword x", 20, {"toolongword ", "x"}, {55, 5}},
        {"<color=#FF0000>red</color> and <color=#00FF00>green</color>", 40, {"red and ", "green"}, {35, 25}},
        {"ab<sprite name=\"004_icon_coin\">cd", 0, {"ab[S]cd"}, {30}},
        {"", 100, {}, {}},
    };
    auto coin = std::make_shared<Sprite>();
    coin->Name = "004_icon_coin";
    coin->Size = {64, 64};
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.source);
        RichTextResult text;
        ParseRichText(c.source, text);
        // Runs parallel to text.Runs, with null for the text runs, so the indices must match.
        std::vector<SpritePtr> sprites(text.Runs.size());
        for (std::size_t i = 0; i < text.Runs.size(); ++i)
            if (text.Runs[i].RunKind == RichTextRun::Kind::Sprite) sprites[i] = coin;
        TextLayout layout;
        LayoutText(text, sprites, 10, 1.2f, c.maxWidth, layout);
        EXPECT_EQ(Lines(text, layout), c.lines);
        ASSERT_EQ(layout.Lines.size(), c.widths.size());
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            EXPECT_FLOAT_EQ(layout.Lines[i].Width, c.widths[i]);
            // Lines stand font size times spacing apart, 10 * 1.2 = 12. The last line adds only
            // the font size, so two lines are 12 + 10 = 22 high, and no lines give 0.
            EXPECT_FLOAT_EQ(layout.Lines[i].Y, 12.0f * static_cast<float>(i));
        }
        EXPECT_FLOAT_EQ(layout.Height,
                        c.lines.empty() ? 0 : 12.0f * static_cast<float>(c.lines.size() - 1) + 10);
    }
}

class TextTest : public UiFixture {};

TEST_F(TextTest, InlineSpritesComeFromTheSheets) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {500, 500}, {600, 100});
    auto& text = label.AddComponent<Text>();
    text.SetFontSize(40);
    text.SetText("<sprite=\"InlineSprites\" name=\"004_icon_coin\">12 <sprite name=\"008_icon_watch\">");
    const TextLayout& layout = text.Layout();
    ASSERT_EQ(layout.Lines.size(), 1u);
    ASSERT_EQ(layout.Items.size(), 3u);
    // Icons are as tall as the font and square like their sheet entries.
    EXPECT_EQ(layout.Items[0].ItemKind, RichTextRun::Kind::Sprite);
    EXPECT_FLOAT_EQ(layout.Items[0].Width, 40);
    EXPECT_EQ(layout.Items[2].ItemKind, RichTextRun::Kind::Sprite);
    // The coin takes 40 and the three characters of "12 " take 20 each, so the watch starts at
    // 100.
    EXPECT_FLOAT_EQ(layout.Items[2].X, 40 + 3 * 20);
}

TEST_F(TextTest, AnUnknownSpriteTakesNoRoomAndIsReportedOnce) {
    device::ScopedConsoleCapture console;
    scene::GameObject& canvas = MakeCanvas();
    auto& text = MakeRect("Label", canvas, {0, 0}, {0, 0}, {500, 500}, {600, 100}).AddComponent<Text>();
    text.SetFontSize(10);
    text.SetText("a<sprite name=\"nope\">b");
    // Two characters at 5 each make 10, so the missing sprite adds no width.
    EXPECT_FLOAT_EQ(text.Layout().Lines.at(0).Width, 10);
    // A new text with the same unknown name is laid out afresh, yet the error count must stay at
    // one.
    text.SetText("c<sprite name=\"nope\">d");
    (void)text.Layout();
    EXPECT_EQ(console.Count(device::ConsoleKind::Error), 1u);
}

TEST_F(TextTest, RelaysOutWhenTheWidthChanges) {
    scene::GameObject& canvas = MakeCanvas();
    scene::GameObject& label = MakeRect("Label", canvas, {0, 0}, {0, 0}, {500, 500}, {50, 100});
    auto& text = label.AddComponent<Text>();
    text.SetFontSize(10);
    text.SetText("aaaa bbbb cccc");
    EXPECT_EQ(text.Layout().Lines.size(), 2u);
    // Fourteen characters need 70, so the text breaks at a width of 50 and fits on one line at
    // 100.
    label.GetComponent<RectTransform>()->SetSizeDelta({100, 100});
    EXPECT_EQ(text.Layout().Lines.size(), 1u);
    text.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    // In overflow mode the width of 10 no longer matters, and the preferred width is still the
    // unbroken 70.
    label.GetComponent<RectTransform>()->SetSizeDelta({10, 100});
    EXPECT_EQ(text.Layout().Lines.size(), 1u);
    EXPECT_FLOAT_EQ(text.PreferredWidth(), 70);
}

}  // namespace
}  // namespace engine::ui
