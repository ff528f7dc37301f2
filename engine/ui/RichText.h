#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine::ui {

// One piece of a parsed text: a stretch of the plain text, or an inline sprite.
struct RichTextRun {
    enum class Kind : unsigned char { Text, Sprite };

    Kind RunKind = Kind::Text;
    // Text runs: [Begin, End) of RichTextResult::Plain.
    std::size_t Begin = 0;
    std::size_t End = 0;
    // From the innermost open <color>; otherwise the text's own colour applies.
    bool HasColor = false;
    render::Color Color{1, 1, 1, 1};
    // Sprite runs. An empty sheet means the default sheet.
    std::string Sheet;
    std::string Name;
};

struct RichTextResult {
    std::string Plain;
    std::vector<RichTextRun> Runs;

    void Clear() {
        Plain.clear();
        Runs.clear();
    }
};

// Reads the tags our texts use:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=red> ... </color>   (nested colours stack)
//   <sprite="Sheet" name="icon">  <sprite name="icon">          (quotes optional)
// Anything else between '<' and '>' is not a tag and stays text, and so does a '<' that is
// never closed; a colour left open runs to the end. A stray </color> is dropped. Line breaks
// stay in the plain text. Reuses the result's storage.
void ParseRichText(std::string_view source, RichTextResult& result);

// The whole source as one plain run, for texts with rich text switched off.
void PlainText(std::string_view source, RichTextResult& result);

// "#RRGGBB", "#RRGGBBAA" or one of the colour names; false when it is none of those.
bool ParseTagColor(std::string_view text, render::Color& color);

}  // namespace engine::ui
