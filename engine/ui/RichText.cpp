/*
 * Turns marked-up text into plain text plus a list of runs that index into it by byte offset.
 * ParseRichText scans for tags and hands the text between them, colour changes and sprites to a
 * Parser, which appends to the result in source order and keeps a stack of open colours. Tags that
 * cannot be parsed stay in the text as written. The helpers work on views into the source, so only
 * the plain text and the sprite names are copied.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine::ui {

namespace {

struct NamedColor {
    std::string_view Name;
    render::Color Value;
};

// The names rich-text authors expect to work.
constexpr std::array<NamedColor, 11> kNamedColors{{
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"green", {0, 1, 0, 1}},
    {"orange", {1, 0.5f, 0, 1}},
    {"purple", {0.627f, 0.125f, 0.941f, 1}},
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"cyan", {0, 1, 1, 1}},
}};

// Returns -1 for a character that is no hex digit, which callers must check before combining
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for negative values, which bytes above 127
        // can be where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Strips spaces only; tabs and line breaks stay.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string_view Unquote(std::string_view text) {
    text = Trim(text);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    // Unpaired or mixed quotes are left in place.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

// `=value` at the start of `rest`, quoted or not, up to the next space outside quotes.
bool TakeValue(std::string_view& rest, std::string_view& value) {
    // From ="a b" name="c" this takes the value a b and leaves the name part in `rest`. On failure
    // `rest` may already have been shortened, so a caller has to give up on the tag.
    rest = Trim(rest);
    if (rest.empty() || rest.front() != '=') return false;
    rest.remove_prefix(1);
    rest = Trim(rest);
    if (rest.empty()) return false;
    if (rest.front() == '"' || rest.front() == '\'') {
        const std::size_t close = rest.find(rest.front(), 1);
        if (close == std::string_view::npos) return false;
        value = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
        return true;
    }
    const std::size_t space = rest.find(' ');
    // Without a space, find returns npos and substr takes everything that is left.
    value = rest.substr(0, space);
    rest.remove_prefix(space == std::string_view::npos ? rest.size() : space);
    return true;
}

// For sprite="icons" name="coin" this gives the sheet icons and the name coin. The sheet may be
// left out and is then empty, but a name is required. The outputs are written only on success.
bool ParseSpriteTag(std::string_view tag, std::string& sheet, std::string& name) {
    if (!StartsWithIgnoreCase(tag, "sprite")) return false;
    std::string_view rest = tag.substr(6);
    // The word must end here, so that a longer one such as "sprites" is not taken for this tag.
    if (!rest.empty() && rest.front() != ' ' && rest.front() != '=') return false;
    std::string_view sheetValue;
    std::string_view nameValue;
    bool hasName = false;
    rest = Trim(rest);
    if (!rest.empty() && rest.front() == '=') {
        if (!TakeValue(rest, sheetValue)) return false;
    }
    // Each round removes at least the equals sign, so the loop ends. If the name is given twice,
    // the last one counts.
    for (rest = Trim(rest); !rest.empty(); rest = Trim(rest)) {
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view key = Trim(rest.substr(0, equals));
        rest.remove_prefix(equals);
        std::string_view value;
        if (!TakeValue(rest, value)) return false;
        if (EqualsIgnoreCase(key, "name")) {
            nameValue = value;
            hasName = true;
        }
        // Other attributes (tint, index) are accepted and ignored.
    }
    if (!hasName || nameValue.empty()) return false;
    sheet.assign(sheetValue);
    name.assign(nameValue);
    return true;
}

// Builds the result step by step. It holds a reference to the result, which must outlive it, and
// the innermost open colour is at the back of the stack.
class Parser {
  public:
    explicit Parser(RichTextResult& result) : _result(result) {}

    void Text(std::string_view text) {
        if (text.empty()) return;
        const std::size_t begin = _result.Plain.size();
        _result.Plain.append(text);
        RichTextRun* last = _result.Runs.empty() ? nullptr : &_result.Runs.back();
        // Text that directly follows a text run of the same colour extends that run, as when a
        // stray closing tag splits uncoloured text. A sprite run in between prevents this and so
        // keeps its place in the order.
        const bool sameColor = last && last->RunKind == RichTextRun::Kind::Text && last->End == begin &&
                               last->HasColor == HasColor() && (!HasColor() || last->Color == Top());
        if (sameColor) {
            last->End = _result.Plain.size();
            return;
        }
        RichTextRun& run = NewRun(RichTextRun::Kind::Text);
        run.Begin = begin;
        run.End = _result.Plain.size();
    }

    void Sprite(std::string sheet, std::string name) {
        RichTextRun& run = NewRun(RichTextRun::Kind::Sprite);
        // A sprite adds no characters: its empty range marks the place in the plain text where it
        // belongs.
        run.Begin = run.End = _result.Plain.size();
        run.Sheet = std::move(sheet);
        run.Name = std::move(name);
    }

    void PushColor(const render::Color& color) { _colors.push_back(color); }
    void PopColor() {
        // A closing tag with no open colour is ignored. Otherwise the enclosing colour applies
        // again, so colours nest.
        if (!_colors.empty()) _colors.pop_back();
    }

  private:
    bool HasColor() const { return !_colors.empty(); }
    const render::Color& Top() const { return _colors.back(); }

    // The returned reference is valid only until the next run is added, since the vector may then
    // move its elements. The colour is copied now, so later pushes and pops do not affect the run.
    RichTextRun& NewRun(RichTextRun::Kind kind) {
        RichTextRun& run = _result.Runs.emplace_back();
        run.RunKind = kind;
        run.HasColor = HasColor();
        if (run.HasColor) run.Color = Top();
        return run;
    }

    RichTextResult& _result;
    std::vector<render::Color> _colors;
};

}  // namespace

// Accepts a colour name or # with six or eight hex digits, quoted or not. On failure `color` is
// left as it was.
bool ParseTagColor(std::string_view text, render::Color& color) {
    text = Unquote(text);
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        float channels[4] = {0, 0, 0, 1};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int high = HexDigit(hex[i]);
            const int low = HexDigit(hex[i + 1]);
            if (high < 0 || low < 0) return false;
            // Each pair of digits fills one channel: #ff8000 gives 1, 128/255 or about 0.5, and 0.
            // With six digits alpha keeps its preset 1.
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        color = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsIgnoreCase(text, named.Name)) {
            color = named.Value;
            return true;
        }
    }
    return false;
}

// Takes the source literally, tags included, as a single uncoloured run. Empty text gives no run
// at all.
void PlainText(std::string_view source, RichTextResult& result) {
    result.Clear();
    result.Plain.assign(source);
    if (source.empty()) return;
    RichTextRun& run = result.Runs.emplace_back();
    run.Begin = 0;
    run.End = source.size();
}

// "Hi <color=red>you</color>!" becomes "Hi you!" with the runs 0 to 3, 3 to 6 in red, and 6 to 7.
void ParseRichText(std::string_view source, RichTextResult& result) {
    result.Clear();
    Parser parser(result);
    // `textStart` marks the first source character not yet handed to the parser, while `at` is
    // where the search for tags goes on.
    std::size_t textStart = 0;
    std::size_t at = 0;
    while (at < source.size()) {
        const std::size_t open = source.find('<', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = source.find('>', open + 1);
        if (close == std::string_view::npos) break;
        // "a < b <color=red>": the first '<' is text; the tag starts at the last '<' before '>'.
        const std::size_t innerOpen = source.rfind('<', close);
        const std::string_view tag = source.substr(innerOpen + 1, close - innerOpen - 1);
        bool consumed = true;
        render::Color color;
        std::string sheet;
        std::string name;
        if (EqualsIgnoreCase(Trim(tag), "/color")) {
            // The pending text must go out before the colour changes, because a run takes the
            // colour that is current when it is added.
            parser.Text(source.substr(textStart, innerOpen - textStart));
            parser.PopColor();
        } else if (StartsWithIgnoreCase(tag, "color=") && ParseTagColor(tag.substr(6), color)) {
            parser.Text(source.substr(textStart, innerOpen - textStart));
            parser.PushColor(color);
        } else if (ParseSpriteTag(tag, sheet, name)) {
            parser.Text(source.substr(textStart, innerOpen - textStart));
            parser.Sprite(std::move(sheet), std::move(name));
        } else {
            consumed = false;
        }
        // After an unknown tag only `at` moves on, so the tag's characters go out with the next
        // piece of text.
        if (consumed) textStart = close + 1;
        at = close + 1;
    }
    // Hands over what follows the last recognised tag, including a '<' that is never closed, or
    // the whole source if it has no tags.
    parser.Text(source.substr(textStart));
}

}  // namespace engine::ui
