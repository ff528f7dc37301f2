/*
 * Checks which links may be opened and who gets to open them. An address is first tested against
 * the accepted kinds; a refused one is logged as an error and goes no further. An accepted one
 * goes to the installed handler or, without one, to a default that logs and remembers it. Handler
 * and last link are static, so the fixture clears them around each test.
 */
#include "engine/device/UrlOpener.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/device/Console.h"

namespace engine::device {
namespace {

class UrlOpenerTest : public ::testing::Test {
  protected:
    UrlOpenerTest() { UrlOpener::ClearLastUrl(); }
    // Handlers in these tests capture locals by reference, so none may stay installed once a test
    // is over.
    ~UrlOpenerTest() override {
        UrlOpener::SetHandler(nullptr);
        UrlOpener::ClearLastUrl();
    }
};

// The scheme is matched as a whole and without regard to case, so "httpx" and "ahttp" fail while
// "HTTPS" passes. Something must follow the colon, and a leading space or a control character such
// as a line feed or 0x7f refuses the link.
TEST_F(UrlOpenerTest, OpensOnlyWebMailAndStoreLinks) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://quietfloors.example/privacy", true},
        {"http://quietfloors.example", true},
        {"HTTPS://QUIETFLOORS.EXAMPLE", true},
        {"mailto:support@quietfloors.example?subject=Hello%20there&body=", true},
        {"market://details?id=com.quietfloors.game", true},
        {"", false},
        {"quietfloors.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"httpx://example.com", false},
        {"ahttp://example.com", false},
        {":https://example.com", false},
        {"https:", false},
        {" https://example.com", false},
        {"https://example.com/\nrm -rf", false},
        {"https://example.com/\x7f", false},
    };
    std::vector<std::string> opened;
    UrlOpener::SetHandler([&](const std::string& url) { opened.push_back(url); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        ScopedConsoleCapture console;
        EXPECT_EQ(UrlOpener::OpenUrl(c.url), c.allowed);
        EXPECT_EQ(opened.size(), c.allowed ? 1u : 0u);
        EXPECT_EQ(console.Count(ConsoleKind::Error), c.allowed ? 0u : 1u);
        if (c.allowed) {
            // The handler receives the text exactly as given; the upper-case link is not
            // normalised.
            EXPECT_EQ(opened.front(), c.url);
        }
    }
}

TEST_F(UrlOpenerTest, DefaultHandlerLogsAndRemembersTheLink) {
    ScopedConsoleCapture console;
    ASSERT_TRUE(UrlOpener::OpenUrl("https://quietfloors.example/terms"));
    EXPECT_EQ(UrlOpener::LastUrl(), "https://quietfloors.example/terms");
    EXPECT_TRUE(console.Contains(ConsoleKind::Info, {"https://quietfloors.example/terms"}));

    EXPECT_FALSE(UrlOpener::OpenUrl("file:///tmp/x"));
    // A refused link does not replace the last one that was opened.
    EXPECT_EQ(UrlOpener::LastUrl(), "https://quietfloors.example/terms");
    EXPECT_TRUE(console.Contains(ConsoleKind::Error, {"file:///tmp/x"}));
}

TEST_F(UrlOpenerTest, ReplacedHandlerTakesOverAndCanBeRestored) {
    int calls = 0;
    const auto previous = UrlOpener::SetHandler([&](const std::string&) { ++calls; });
    // An empty previous handler stands for the default. Handing it back to SetHandler below
    // therefore restores logging and remembering.
    EXPECT_FALSE(previous);
    UrlOpener::OpenUrl("https://a.example");
    EXPECT_EQ(calls, 1);
    // Remembering is part of the default handler, so a replacement leaves the last link unset.
    EXPECT_FALSE(UrlOpener::LastUrl().has_value());

    UrlOpener::SetHandler(previous);
    ScopedConsoleCapture console;
    UrlOpener::OpenUrl("https://b.example");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(UrlOpener::LastUrl(), "https://b.example");
}

}  // namespace
}  // namespace engine::device
