/*
 * Checks how console lines are captured, passed to a sink and drawn on stderr. Captures stack: the
 * innermost live ScopedConsoleCapture records a line, and the one around it takes over again when
 * that one is destroyed. SetSink swaps the receiver and hands back the earlier one, which a test
 * must put back when it is done. Rendering and the colour decision run through tables of inputs,
 * so no real terminal is involved.
 */
#include "engine/device/Console.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::device {
namespace {

TEST(Console, CaptureSeesEveryKindAndNestsLikeAStack) {
    ScopedConsoleCapture outer;
    Console::Info("starting");
    {
        ScopedConsoleCapture inner;
        Console::Warning("low energy");
        Console::Error("save failed: disk full");
        EXPECT_TRUE(inner.Contains(ConsoleKind::Error, {"save failed", "disk full"}));
        // The words were logged, but as an Error, so asking for them as a Warning must fail.
        EXPECT_FALSE(inner.Contains(ConsoleKind::Warning, {"disk full"}));
        EXPECT_EQ(inner.Count(ConsoleKind::Info), 0u);
        ASSERT_EQ(inner.Lines().size(), 2u);
        EXPECT_EQ(inner.Lines()[0].kind, ConsoleKind::Warning);
    }
    Console::Error("after");
    // The two lines logged while inner was alive are absent here, so an inner capture takes lines
    // away from the outer one instead of sharing them.
    const auto lines = outer.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "starting");
    EXPECT_EQ(lines[1].text, "after");
}

TEST(Console, SinkMayLogFromInsideItself) {
    int calls = 0;
    // Must exist before SetSink, so that the sink handed back as previous is the one feeding this
    // capture.
    ScopedConsoleCapture capture;
    const auto previous = Console::SetSink([&](ConsoleKind kind, const std::string& text) {
        ++calls;
        // The echo is an Info line, which stops the recursion after one level: "boom" and "echo
        // boom" make two calls.
        if (kind == ConsoleKind::Error) Console::Info("echo " + text);
    });
    Console::Error("boom");
    EXPECT_EQ(calls, 2);
    Console::SetSink(previous);
    Console::Info("back");
    EXPECT_TRUE(capture.Contains(ConsoleKind::Info, {"back"}));
}

struct RenderCase {
    const char* name;
    std::string text;
    std::string coloured;
    std::string plain;
};

TEST(Console, RendersTheLoggersColourTagAndLeavesOtherMarkupAsWritten) {
    // Only a well-formed tag at the very start is rendered. The hex pairs become decimal: 5A, 2C
    // and FA give 90;44;250. Rows whose three texts are equal are those where no leading tag is
    // recognised.
    const RenderCase cases[] = {
        {"tag", "[<color=#5A2CFA>SavegameService</color>] Error parsing Savegame",
         "[\x1b[38;2;90;44;250mSavegameService\x1b[0m] Error parsing Savegame",
         "[SavegameService] Error parsing Savegame"},
        {"lower-case digits and a description line",
         "[<color=#00ff0a>Ads</color>] failed\nSavegame:\n<color=#FF0000>x</color>",
         "[\x1b[38;2;0;255;10mAds\x1b[0m] failed\nSavegame:\n<color=#FF0000>x</color>",
         "[Ads] failed\nSavegame:\n<color=#FF0000>x</color>"},
        {"a tag holding \"<\"", "[<color=#102030>a<b</color>] text", "[\x1b[38;2;16;32;48ma<b\x1b[0m] text",
         "[a<b] text"},
        {"a message with markup of its own",
         "[<color=#FFFFFF>Shop</color>] Bought <color=#FFD700>100</color> <sprite=coin>",
         "[\x1b[38;2;255;255;255mShop\x1b[0m] Bought <color=#FFD700>100</color> <sprite=coin>",
         "[Shop] Bought <color=#FFD700>100</color> <sprite=coin>"},
        {"an untagged line", "Screenshot written", "Screenshot written", "Screenshot written"},
        {"markup not at the start", "x [<color=#5A2CFA>T</color>] y", "x [<color=#5A2CFA>T</color>] y",
         "x [<color=#5A2CFA>T</color>] y"},
        {"not six hex digits", "[<color=#5A2CFG>T</color>] y", "[<color=#5A2CFG>T</color>] y",
         "[<color=#5A2CFG>T</color>] y"},
        {"no closing tag", "[<color=#5A2CFA>T] y", "[<color=#5A2CFA>T] y", "[<color=#5A2CFA>T] y"},
        {"cut short", "[<color=#5A2C", "[<color=#5A2C", "[<color=#5A2C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Console::RenderForStderr(c.text, true), c.coloured);
        EXPECT_EQ(Console::RenderForStderr(c.text, false), c.plain);
    }
}

TEST(Console, ColoursOnlyATerminalWithoutNoColor) {
    // A null noColor means the variable is unset, and an empty one counts the same: only a
    // non-empty value turns colour off on a terminal.
    struct Case {
        bool terminal;
        const char* noColor;
        bool colour;
    };
    const Case cases[] = {
        {true, nullptr, true},   {true, "", true},    {true, "1", false},
        {false, nullptr, false}, {false, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.terminal ? "terminal" : "pipe") +
                     ", NO_COLOR=" + (c.noColor ? c.noColor : "(unset)"));
        EXPECT_EQ(Console::ColourWanted(c.terminal, c.noColor), c.colour);
    }
}

TEST(Console, SinksGetTheLineWithItsMarkup) {
    ScopedConsoleCapture capture;
    Console::Error("[<color=#5A2CFA>SavegameService</color>] Error parsing Savegame");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "[<color=#5A2CFA>SavegameService</color>] Error parsing Savegame");
}

}  // namespace
}  // namespace engine::device
