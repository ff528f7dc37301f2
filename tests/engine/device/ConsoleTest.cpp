/*
 * Checks that console lines go to the innermost capture or sink, and that the previous receiver
 * takes over again when it ends. Lines are compared by kind and text.
 */
#include "engine/device/Console.h"

#include <gtest/gtest.h>

namespace engine::device {
namespace {

TEST(Console, CaptureSeesEveryKindAndNestsLikeAStack) {
    ScopedConsoleCapture outer;
    Console::Info("starting");
    {
        ScopedConsoleCapture inner;
        Console::Warning("low energy");
        Console::Error("save failed: disk full");
        // The fragments must all occur in a line of the given kind; disk full was logged as an
        // error, so asking for it among the warnings finds nothing.
        EXPECT_TRUE(inner.Contains(ConsoleKind::Error, {"save failed", "disk full"}));
        EXPECT_FALSE(inner.Contains(ConsoleKind::Warning, {"disk full"}));
        EXPECT_EQ(inner.Count(ConsoleKind::Info), 0u);
        ASSERT_EQ(inner.Lines().size(), 2u);
        EXPECT_EQ(inner.Lines()[0].kind, ConsoleKind::Warning);
    }
    Console::Error("after");
    const auto lines = outer.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "starting");
    EXPECT_EQ(lines[1].text, "after");
}

TEST(Console, SinkMayLogFromInsideItself) {
    int calls = 0;
    ScopedConsoleCapture capture;
    const auto previous = Console::SetSink([&](ConsoleKind kind, const std::string& text) {
        ++calls;
        if (kind == ConsoleKind::Error) Console::Info("echo " + text);
    });
    Console::Error("boom");
    // The error calls the sink once and its echo calls it again. The echo is Info, which logs
    // nothing further, so the recursion ends at two; a lock held during the call could deadlock
    // here.
    EXPECT_EQ(calls, 2);
    Console::SetSink(previous);
    Console::Info("back");
    EXPECT_TRUE(capture.Contains(ConsoleKind::Info, {"back"}));
}

}  // namespace
}  // namespace engine::device
