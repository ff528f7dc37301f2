/*
 * Checks the parser that splits marked-up text into plain characters and a list of runs. Describe
 * writes the runs out as one string, so a table row can state the whole outcome of ParseRichText:
 * the text left after the tags are taken out, and which stretch has which colour or sprite. Two
 * further tests cover PlainText, which leaves tags alone, and the reuse of one result object.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace engine::ui {
namespace {

// Runs as text: plain stretches as "text", coloured ones as "#RRGGBBAA:text", sprites as
// "[sheet/name]".
std::string Describe(const RichTextResult& result) {
    std::ostringstream out;
    for (const RichTextRun& run : result.Runs) {
        out << "(";
        if (run.RunKind == RichTextRun::Kind::Sprite) {
            out << "[" << run.Sheet << "/" << run.Name << "]";
        } else {
            if (run.HasColor) {
                // Eight digits and the terminator take nine of the ten bytes.
                char hex[10];
                // Adding 0.5 before the cast rounds to the nearest byte, so a channel that comes
                // back as 98.9999 still prints as 63 in hex.
                const auto byte = [](float v) { return static_cast<int>(v * 255 + 0.5f); };
                std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", byte(run.Color.r), byte(run.Color.g),
                              byte(run.Color.b), byte(run.Color.a));
                out << "#" << hex << ":";
            }
            // Begin and End are offsets into Plain, from which the tags are already gone, and not
            // into the source.
            out << result.Plain.substr(run.Begin, run.End - run.Begin);
        }
        out << ")";
    }
    return out.str();
}

struct ParseCase {
    const char* source;
    const char* plain;
    const char* runs;
};

// Colours nest, so "d" gets the outer green back once the inner tag closes. Six digits mean an
// alpha of FF. A sprite adds nothing to the plain text. When an opening tag is refused, as with
// "#GG0000", it stays as text, while its closing tag then has nothing to close and is dropped.
const ParseCase kCases[] = {
    {"Play", "Play", "(Play)"},
    {"", "", ""},
    {"<color=#FF6300>Conflict</color> found", "Conflict found", "(#FF6300FF:Conflict)( found)"},
    {"a<color=#00FF00>b<color=#0000FF80>c</color>d</color>e", "abcde",
     "(a)(#00FF00FF:b)(#0000FF80:c)(#00FF00FF:d)(e)"},
    {"<color=red>R</color><color=\"#FFFFFF\">W</color>", "RW", "(#FF0000FF:R)(#FFFFFFFF:W)"},
    // A colour left open runs to the end; a stray closing tag is dropped.
    {"<color=#112233>open to the end", "open to the end", "(#112233FF:open to the end)"},
    {"stray</color> close", "stray close", "(stray close)"},
    {"<sprite=\"InlineSprites\" name=\"004_icon_coin\">1 000", "1 000",
     "([InlineSprites/004_icon_coin])(1 000)"},
    {"x<sprite name=watch>y", "xy", "(x)([/watch])(y)"},
    {"<sprite name=\"a\" tint=1>", "", "([/a])"},
    // Not tags: kept as text.
    {"<color=#FF0000 never closed", "<color=#FF0000 never closed", "(<color=#FF0000 never closed)"},
    {"<color=#GG0000>bad</color>", "<color=#GG0000>bad", "(<color=#GG0000>bad)"},
    {"<b>bold</b>", "<b>bold</b>", "(<b>bold</b>)"},
    {"<sprite=\"InlineSprites\">", "<sprite=\"InlineSprites\">", "(<sprite=\"InlineSprites\">)"},
    {"1 < 2 <color=#FFFFFF>ok</color>", "1 < 2 ok", "(1 < 2 )(#FFFFFFFF:ok)"},
    {"a > b", "a > b", "(a > b)"},
    {"line one\n<color=#000000>line two</color>", "line one\nline two", "(line one\n)(#000000FF:line two)"},
};

TEST(RichTextTest, ParsesColourAndSpriteTags) {
    // One result serves the whole table, so leftovers show up too: the empty source comes right
    // after "Play" and must give no runs.
    RichTextResult result;
    for (const ParseCase& c : kCases) {
        SCOPED_TRACE(c.source);
        ParseRichText(c.source, result);
        EXPECT_EQ(result.Plain, c.plain);
        EXPECT_EQ(Describe(result), c.runs);
    }
}

TEST(RichTextTest, PlainTextKeepsTheTags) {
    RichTextResult result;
    PlainText("<color=#FF0000>x</color>", result);
    EXPECT_EQ(Describe(result), "(<color=#FF0000>x</color>)");
}

TEST(RichTextTest, ReusesTheResult) {
    RichTextResult result;
    ParseRichText("<color=#FF0000>one</color>", result);
    // Without a fresh start the coloured run "one" would still stand before "two".
    ParseRichText("two", result);
    EXPECT_EQ(Describe(result), "(two)");
}

}  // namespace
}  // namespace engine::ui
