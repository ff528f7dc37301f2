#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int { Truncate = 0, Overflow = 1 };

// A label in the DejaVu UI font, with the rich-text tags of ParseRichText. Inline sprites come
// from the sprite library: <sprite="Sheet" name="x">, or any sheet holding "x" when no sheet is
// named. Parsing and line breaking happen when the text, its settings or its width change, not
// per frame. Font sizes are in canvas units.
//
// Authored fields: those of Graphic, "text", "fontSize", "alignment", "horizontalOverflow",
// "verticalOverflow", "richText", "lineSpacing".
class Text : public Graphic {
  public:
    Text() = default;
    static void DescribeFields(scene::FieldList<Text>& fields);

    const std::string& GetText() const noexcept { return _text; }
    void SetText(std::string_view text);
    float FontSize() const noexcept { return _fontSize; }
    void SetFontSize(float size);
    TextAnchor Alignment() const noexcept { return _alignment; }
    void SetAlignment(TextAnchor alignment) noexcept { _alignment = alignment; }
    HorizontalWrapMode HorizontalOverflow() const noexcept { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const noexcept { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode) noexcept { _verticalOverflow = mode; }
    bool SupportRichText() const noexcept { return _richText; }
    void SetSupportRichText(bool richText);
    float LineSpacing() const noexcept { return _lineSpacing; }
    void SetLineSpacing(float spacing);

    // The text without its tags, and its runs.
    const RichTextResult& Parsed() const;
    // The lines for the rectangle's current width.
    const TextLayout& Layout() const;
    // Of the text on one line / wrapped to the current width.
    float PreferredWidth() const;
    float PreferredHeight() const;

    void Draw(const UiDrawContext& context, const DrawItem& item) const override;

  private:
    const TextLayout& LayoutFor(float width) const;
    float WrapWidth(float rectWidth) const;
    void Invalidate() noexcept {
        _parseDirty = true;
        _layoutDirty = true;
    }

    std::string _text;
    float _fontSize = 36;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Overflow;
    bool _richText = true;
    float _lineSpacing = 1;

    mutable RichTextResult _parsed;
    mutable std::vector<SpritePtr> _runSprites;
    mutable TextLayout _layout;
    mutable std::string _parsedSource;
    mutable float _layoutWidth = -1;
    mutable bool _parseDirty = true;
    mutable bool _layoutDirty = true;
};

}  // namespace engine::ui
