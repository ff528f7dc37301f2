/*
 * Exercises small platform services as they behave without a real device behind them, and how a
 * test or host can plug in its own behaviour. Clipboard and background requests go to an
 * in-process default until a callback is installed, and return to it once the callback is removed.
 * The memory tests check the parsing of statm text apart from the reading of the live process.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/AppBackground.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Console.h"
#include "engine/device/MemoryUsage.h"

namespace engine::device {
namespace {

TEST(ClipboardTest, HeadlessKeepsTheTextInProcess) {
    Clipboard::SetText("{\"version\":11}");
    EXPECT_EQ(Clipboard::GetText(), "{\"version\":11}");
    Clipboard::SetText("");
    EXPECT_EQ(Clipboard::GetText(), "");
}

// The backend's lambdas capture a local string by reference, so the backend must be gone before
// the test returns. Installing one with a null setter does that.
TEST(ClipboardTest, AnInstalledBackendTakesOverUntilRemoved) {
    Clipboard::SetText("local");
    std::string system = "system";
    auto previous =
        Clipboard::SetBackend({[&] { return system; }, [&](const std::string& text) { system = text; }});
    EXPECT_FALSE(previous);
    EXPECT_EQ(Clipboard::GetText(), "system");
    Clipboard::SetText("copied");
    EXPECT_EQ(system, "copied");
    // Half a backend is no backend.
    Clipboard::SetBackend({[] { return std::string("x"); }, nullptr});
    // The in-process text is still the one set before the backend came in: "copied" went to the
    // backend alone.
    EXPECT_EQ(Clipboard::GetText(), "local");
}

TEST(AppBackgroundTest, DefaultCountsAndLogsAHandlerReplacesIt) {
    ScopedConsoleCapture console;
    AppBackground::ResetDefaultRequestCount();
    AppBackground::MoveToBackground();
    EXPECT_EQ(AppBackground::DefaultRequestCount(), 1);
    EXPECT_TRUE(console.Contains(ConsoleKind::Info, {"background"}));
    int minimised = 0;
    AppBackground::SetHandler([&] { ++minimised; });
    AppBackground::MoveToBackground();
    EXPECT_EQ(minimised, 1);
    // The count belongs to the default behaviour, so a request taken by a handler leaves it at 1.
    EXPECT_EQ(AppBackground::DefaultRequestCount(), 1);
    AppBackground::SetHandler(nullptr);
    AppBackground::MoveToBackground();
    EXPECT_EQ(AppBackground::DefaultRequestCount(), 2);
}

// The second field is the resident page count, multiplied by the page size passed in: 1200 pages
// of 4096 bytes give 4915200. Zero pages is a valid answer of 0, while a missing or non-numeric
// field gives no value.
TEST(MemoryUsageTest, ReadsTheResidentPagesOfStatm) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> bytes;
    };
    const Case cases[] = {
        {"5000 1200 300 10 0 900 0\n", 1200u * 4096},
        {"5000 0 0 0 0 0 0", 0u},
        {"  77 3 1 1 0 1 0", 3u * 4096},
        {"5000", std::nullopt},
        {"", std::nullopt},
        {"abc def", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MemoryUsage::ParseStatm(c.text, 4096), c.bytes) << c.text;
}

TEST(MemoryUsageTest, ThisProcessHoldsSomeMemory) {
    const auto bytes = MemoryUsage::ResidentBytes();
    ASSERT_TRUE(bytes);
    // A lower bound of 1 MiB, since the exact figure changes from run to run.
    EXPECT_GT(*bytes, 1u << 20);
}

}  // namespace
}  // namespace engine::device
