/*
 * Breaks parsed runs into lines of positioned items. LayoutText cuts each run into words with
 * their trailing blanks, measures them through TextMeasure and feeds them to a LineBuilder, which
 * decides where to wrap and writes into the caller's layout. Lines refer to consecutive ranges of
 * one shared item array, so items must be added in order, and Finish has to close the last line
 * before the layout is used.
 */
#include "engine/ui/TextLayout.h"

#include <imgui.h>

#include <cfloat>

#include "engine/render/ImGuiLayer.h"

namespace engine::ui {

namespace TextMeasure {

const ImFont* Font() {
    const render::ImGuiLayer* layer = render::ImGuiLayer::Current();
    return layer ? layer->UiFont() : nullptr;
}

float Width(std::string_view text, float size) {
    if (text.empty() || !(size > 0)) return 0;
    if (const ImFont* font = Font()) {
        return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    }
    // Without a font each character counts as half the font size. UTF-8 continuation bytes are
    // skipped, so "né" is 3 bytes but 2 characters, and 20 wide at size 20.
    std::size_t characters = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    return 0.5f * size * static_cast<float>(characters);
}

}  // namespace TextMeasure

namespace {

class LineBuilder {
  public:
    // Opens the first line at once, because _line() needs one to exist.
    LineBuilder(TextLayout& layout, float maxWidth) : _layout(layout), _maxWidth(maxWidth) { Open(); }

    // A word and the blanks after it.
    void Word(std::uint32_t run, std::uint32_t begin, std::uint32_t end, float wordWidth, float blankWidth) {
        // Only the word has to fit; its blanks may hang over the edge. At 60 of 100 a word of 50
        // wraps, but at position 0 it never does, so an overlong word stays on its own line
        // instead of breaking for ever.
        if (_maxWidth > 0 && _x > 0 && _x + wordWidth > _maxWidth) Break();
        // Only an item of the current line may be extended. Adjoining words of one run merge into
        // a single item, so they are drawn with one call.
        TextLayoutItem* last = _layout.Items.size() > _line().FirstItem ? &_layout.Items.back() : nullptr;
        if (last && last->ItemKind == RichTextRun::Kind::Text && last->Run == run && last->End == begin) {
            last->End = end;
            last->Width += wordWidth + blankWidth;
        } else {
            TextLayoutItem& item = _layout.Items.emplace_back();
            item.ItemKind = RichTextRun::Kind::Text;
            item.Run = run;
            item.Begin = begin;
            item.End = end;
            item.X = _x;
            item.Width = wordWidth + blankWidth;
        }
        _x += wordWidth + blankWidth;
        // Blanks count towards the width only once a word or sprite follows them, so trailing ones
        // don't shift centred or right-aligned lines.
        if (wordWidth > 0) _contentEnd = _x - blankWidth;
    }

    void Sprite(std::uint32_t run, float width) {
        if (_maxWidth > 0 && _x > 0 && _x + width > _maxWidth) Break();
        TextLayoutItem& item = _layout.Items.emplace_back();
        item.ItemKind = RichTextRun::Kind::Sprite;
        item.Run = run;
        item.X = _x;
        item.Width = width;
        _x += width;
        _contentEnd = _x;
    }

    void Break() {
        Close();
        Open();
    }

    void Finish() { Close(); }

  private:
    TextLayoutLine& _line() { return _layout.Lines.back(); }

    void Open() {
        TextLayoutLine& line = _layout.Lines.emplace_back();
        line.Y = static_cast<float>(_layout.Lines.size() - 1) * _layout.LineHeight;
        line.FirstItem = static_cast<std::uint32_t>(_layout.Items.size());
        _x = 0;
        _contentEnd = 0;
    }

    void Close() {
        TextLayoutLine& line = _line();
        // The range ends where the item array ends now, so this must run before the next line adds
        // items.
        line.ItemCount = static_cast<std::uint32_t>(_layout.Items.size()) - line.FirstItem;
        line.Width = _contentEnd;
        if (line.Width > _layout.Width) _layout.Width = line.Width;
    }

    TextLayout& _layout;
    float _maxWidth;
    float _x = 0;
    float _contentEnd = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void LayoutText(const RichTextResult& text, const std::vector<SpritePtr>& sprites, float fontSize,
                float lineSpacing, float maxWidth, TextLayout& layout) {
    layout.Clear();
    layout.FontSize = fontSize;
    layout.LineHeight = fontSize * lineSpacing;
    // Returns before a builder opens a line, so text without runs has no lines, not one empty
    // line.
    if (text.Runs.empty()) return;

    LineBuilder builder(layout, maxWidth);
    const std::string& plain = text.Plain;
    for (std::uint32_t r = 0; r < text.Runs.size(); ++r) {
        const RichTextRun& run = text.Runs[r];
        if (run.RunKind == RichTextRun::Kind::Sprite) {
            const SpritePtr& sprite = r < sprites.size() ? sprites[r] : nullptr;
            // As tall as the font and as wide as its aspect asks: a 20 by 10 sprite at size 30
            // takes 60. An unknown sprite takes no room.
            if (sprite) builder.Sprite(r, fontSize * sprite->Aspect());
            continue;
        }
        std::size_t at = run.Begin;
        // "a  b\nc" becomes the word "a" with two blanks, the word "b", a break, and the word "c".
        // A run that starts with blanks yields an empty word first, which never wraps.
        while (at < run.End) {
            if (plain[at] == '\n') {
                builder.Break();
                ++at;
                continue;
            }
            const std::size_t wordBegin = at;
            while (at < run.End && !IsBlank(plain[at]) && plain[at] != '\n') ++at;
            const std::size_t blankBegin = at;
            while (at < run.End && IsBlank(plain[at])) ++at;
            const std::string_view view(plain);
            const float wordWidth =
                TextMeasure::Width(view.substr(wordBegin, blankBegin - wordBegin), fontSize);
            const float blankWidth = TextMeasure::Width(view.substr(blankBegin, at - blankBegin), fontSize);
            builder.Word(r, static_cast<std::uint32_t>(wordBegin), static_cast<std::uint32_t>(at), wordWidth,
                         blankWidth);
        }
    }
    builder.Finish();
    // The last line adds only the font size, not its spacing: three lines at size 36 and spacing
    // 1.5 are 2 × 54 + 36 = 144 high.
    layout.Height =
        layout.Lines.empty() ? 0 : static_cast<float>(layout.Lines.size() - 1) * layout.LineHeight + fontSize;
}

}  // namespace engine::ui
