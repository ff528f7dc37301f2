/*
 * Holds a label and draws it from two cached stages. Parsed turns the source into runs and looks
 * up their sprites, LayoutFor breaks those runs into lines for one width, and Draw places the
 * lines by alignment. Setters mark only the stages they affect: text and rich-text changes dirty
 * both, while font size, wrapping and spacing dirty the layout alone. The caches are mutable
 * because the const getters and Draw fill them on demand.
 */
#include "engine/ui/Text.h"

#include <imgui.h>

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Text::DescribeFields(scene::FieldList<Text>& fields) {
    DescribeGraphicFields(fields);
    fields.Add("text", &Text::_text)
        .Add("fontSize", &Text::_fontSize)
        .Add("alignment", &Text::_alignment)
        .Add("horizontalOverflow", &Text::_horizontalOverflow)
        .Add("verticalOverflow", &Text::_verticalOverflow)
        .Add("richText", &Text::_richText)
        .Add("lineSpacing", &Text::_lineSpacing);
}

void Text::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text);
    Invalidate();
}

void Text::SetFontSize(float size) {
    if (size == _fontSize) return;
    _fontSize = size;
    _layoutDirty = true;
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode == _horizontalOverflow) return;
    _horizontalOverflow = mode;
    _layoutDirty = true;
}

void Text::SetSupportRichText(bool richText) {
    if (richText == _richText) return;
    _richText = richText;
    Invalidate();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    _layoutDirty = true;
}

const RichTextResult& Text::Parsed() const {
    // Authored text arrives without SetText, so the source is compared as well.
    if (_parseDirty || _parsedSource != _text) {
        _parsedSource = _text;
        if (_richText) {
            ParseRichText(_text, _parsed);
        } else {
            PlainText(_text, _parsed);
        }
        // Kept parallel to Runs, so a run's index also finds its sprite. Entries stay null for
        // text runs and for sprites that were not found.
        _runSprites.assign(_parsed.Runs.size(), nullptr);
        SpriteLibrary& library = SpriteLibrary::Global();
        for (std::size_t i = 0; i < _parsed.Runs.size(); ++i) {
            const RichTextRun& run = _parsed.Runs[i];
            if (run.RunKind != RichTextRun::Kind::Sprite) continue;
            _runSprites[i] = run.Sheet.empty() ? library.FindInAnySheet(run.Name)
                                               : library.Resolve(run.Sheet + "/" + run.Name);
        }
        _parseDirty = false;
        // Layout items hold run indices and byte offsets into the parsed text, so an old layout
        // must not outlive a new parse.
        _layoutDirty = true;
    }
    return _parsed;
}

// LayoutText takes 0 as "do not wrap", so a Wrap label in a rectangle without width is not wrapped
// either.
float Text::WrapWidth(float rectWidth) const {
    return _horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(rectWidth, 0.0f) : 0.0f;
}

const TextLayout& Text::LayoutFor(float width) const {
    // Comes before the dirty check, since parsing may itself set _layoutDirty.
    const RichTextResult& parsed = Parsed();
    if (_layoutDirty || width != _layoutWidth) {
        LayoutText(parsed, _runSprites, _fontSize, _lineSpacing, width, _layout);
        _layoutWidth = width;
        _layoutDirty = false;
    }
    return _layout;
}

const TextLayout& Text::Layout() const {
    const RectTransform* rect = GetRectTransform();
    return LayoutFor(WrapWidth(rect ? rect->GetRect().Width : 0));
}

float Text::PreferredWidth() const {
    // Laid out into a local, so the cached layout for the current width survives. Line breaks in
    // the text still count, and the result is the widest line.
    TextLayout single;
    LayoutText(Parsed(), _runSprites, _fontSize, _lineSpacing, 0, single);
    return single.Width;
}

float Text::PreferredHeight() const { return Layout().Height; }

void Text::Draw(const UiDrawContext& context, const DrawItem& item) const {
    const render::Color base = DrawColor(item);
    if (!(base.a > 0) || !context.List) return;
    const Rect& rect = item.LocalRect;
    // Uses the width of the draw item, and through LayoutFor also refreshes _parsed and
    // _runSprites, which the loop below indexes.
    const TextLayout& layout = LayoutFor(WrapWidth(rect.Width));
    if (layout.Lines.empty()) return;
    const ImFont* font = context.Font ? context.Font : TextMeasure::Font();
    const float pixelsPerUnit = item.Mapping.ScaleX() / context.FramebufferScale.x;
    // Converts the font size from canvas units to draw list units: with a mapping scale of 3 and a
    // framebuffer scale of 2, size 36 is drawn at 54.
    const float fontPixels = _fontSize * pixelsPerUnit;

    // Relies on TextAnchor counting row by row, three to a row: MiddleRight is 5, so column 2
    // (right) and row 1 (middle).
    const int column = static_cast<int>(_alignment) % 3;
    const int row = static_cast<int>(_alignment) / 3;
    // A block taller than the rectangle gets a negative top when centred: height 100 with 140 of
    // text starts at -20 and sticks out equally at both ends.
    const float blockTop = row == 0   ? 0.0f
                           : row == 1 ? (rect.Height - layout.Height) * 0.5f
                                      : rect.Height - layout.Height;
    const ImU32 baseColor = ToImColor(base);

    for (const TextLayoutLine& line : layout.Lines) {
        const float lineTop = blockTop + line.Y;
        // Only lines past the bottom are cut. In a height of 80 at size 36 with spacing 1, the
        // third line would end at 108, so two are drawn; the half unit absorbs rounding.
        if (_verticalOverflow == VerticalWrapMode::Truncate && lineTop + _fontSize > rect.Height + 0.5f)
            break;
        const float lineLeft = column == 0   ? 0.0f
                               : column == 1 ? (rect.Width - line.Width) * 0.5f
                                             : rect.Width - line.Width;
        for (std::uint32_t i = 0; i < line.ItemCount; ++i) {
            const TextLayoutItem& piece = layout.Items[line.FirstItem + i];
            const RichTextRun& run = _parsed.Runs[piece.Run];
            // Top left of the piece in local space (+y up).
            const glm::vec2 topLeft{rect.X + lineLeft + piece.X, rect.Y + rect.Height - lineTop};
            if (piece.ItemKind == RichTextRun::Kind::Sprite) {
                const SpritePtr& sprite = _runSprites[piece.Run];
                if (!sprite) continue;
                // The rectangle starts at its lower edge while topLeft is the upper one, hence the
                // subtraction.
                const Rect box{topLeft.x, topLeft.y - _fontSize, piece.Width, _fontSize};
                // Inline sprites keep their own colours and take only the label's alpha, so they
                // fade along with it.
                render::Color tint{1, 1, 1, base.a};
                DrawSprite(context, item.Mapping, box, *sprite, tint);
                continue;
            }
            // Checked per piece, so inline sprites are still drawn when there is no font.
            if (!font) continue;
            ImU32 color = baseColor;
            if (run.HasColor) {
                // A tag replaces the label's colour, but alphas multiply: 0.5 in the tag on a
                // label at 0.5 gives 0.25.
                render::Color tagged = run.Color;
                tagged.a *= base.a;
                color = ToImColor(tagged);
            }
            const glm::vec2 at = context.ToList(item.Mapping.ToScreen(topLeft));
            const char* text = _parsed.Plain.data();
            context.List->AddText(font, fontPixels, {at.x, at.y}, color, text + piece.Begin,
                                  text + piece.End);
        }
    }
}

}  // namespace engine::ui
