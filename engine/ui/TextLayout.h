#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteLibrary.h"

struct ImFont;

namespace engine::ui {

// Text sizes in the UI font: the ImGui layer's DejaVu font when there is a layer (windowed or
// headless), else a fixed estimate of half the size per character, so layout works in tests
// without one.
namespace TextMeasure {
const ImFont* Font();
float Width(std::string_view text, float size);
}  // namespace TextMeasure

// A laid-out piece of a text: a stretch of one run on one line, or an inline sprite. Positions
// are in the text's local units from the top left of its block, +y down.
struct TextLayoutItem {
    RichTextRun::Kind ItemKind = RichTextRun::Kind::Text;
    std::uint32_t Begin = 0;
    std::uint32_t End = 0;
    std::uint32_t Run = 0;
    float X = 0;
    float Width = 0;
};

struct TextLayoutLine {
    float Y = 0;
    // Without trailing blanks, for alignment.
    float Width = 0;
    std::uint32_t FirstItem = 0;
    std::uint32_t ItemCount = 0;
};

struct TextLayout {
    std::vector<TextLayoutItem> Items;
    std::vector<TextLayoutLine> Lines;
    float Width = 0;
    float Height = 0;
    float FontSize = 0;
    float LineHeight = 0;

    void Clear() {
        Items.clear();
        Lines.clear();
        Width = Height = 0;
    }
};

// Breaks the text into lines no wider than `maxWidth` (0 or less: only at line breaks), at
// blanks; a word longer than a line gets a line of its own. Inline sprites are as tall as the
// font and as wide as their aspect makes them; `sprites` holds one entry per run (null for text
// runs and unknown sprites, which take no room). Reuses the layout's storage.
void LayoutText(const RichTextResult& text, const std::vector<SpritePtr>& sprites, float fontSize,
                float lineSpacing, float maxWidth, TextLayout& layout);

}  // namespace engine::ui
