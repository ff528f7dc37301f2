/*
 * Checks UTC timestamp text and two journals, one that appends JSON lines to a file and one that
 * keeps its entries in memory. The file tests write through Record and read back through
 * ReadLines, with a hand-moved clock where exact times matter.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/device/Console.h"
#include "engine/services/Journal.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::ManualClock;
using testing::TemporaryFolder;

TEST(FormatUtcTimestampTest, WritesIsoUtcWithMilliseconds) {
    using namespace std::chrono;
    struct Case {
        system_clock::time_point time;
        const char* expected;
    };
    // A default time_point is the Unix epoch. The leap-day row puts the time fields at their
    // highest values, so a wrong carry or a wrong calendar shows.
    const Case cases[] = {
        {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
        {sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59} + milliseconds{999},
         "2024-02-29T23:59:59.999Z"},
        // Sub-millisecond parts are cut, never rounded up into the next second.
        {sys_days{year{2030} / 1 / 1} + microseconds{999'999}, "2030-01-01T00:00:00.999Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatUtcTimestamp(c.time), c.expected);
}

TEST(JsonLinesJournalTest, AppendsOneLinePerCallAndCreatesTheFolder) {
    TemporaryFolder folder;
    ManualClock clock;
    const auto file = folder.Path() / "nested" / "calls.jsonl";
    JsonLinesJournal journal(file, clock.Clock());

    journal.Record("First");
    clock.Advance(std::chrono::milliseconds(1500));
    // The line break inside the text must be escaped in the file; written raw, it would split this
    // entry over two lines.
    journal.Record("Second", {{"value", 7}, {"text", "a\nb"}});

    auto lines = JsonLinesJournal::ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["time"], "2024-05-01T12:00:00.000Z");
    EXPECT_EQ(lines[0]["call"], "First");
    // A call without arguments still gets an args object, so readers need no check for a missing
    // key.
    EXPECT_TRUE(lines[0]["args"].is_object() && lines[0]["args"].empty());
    EXPECT_EQ(lines[1]["time"], "2024-05-01T12:00:01.500Z");
    EXPECT_EQ(lines[1]["args"]["value"], 7);
    EXPECT_EQ(lines[1]["args"]["text"], "a\nb");
}

TEST(JsonLinesJournalTest, AnUnwritableFileIsReportedOnceAndDoesNotThrow) {
    TemporaryFolder folder;
    // A plain file stands where the parent folder is needed, so neither creating the folder nor
    // opening the journal can succeed.
    folder.Write("blocker", "a file where a folder should be");
    JsonLinesJournal journal(folder.Path() / "blocker" / "calls.jsonl");
    device::ScopedConsoleCapture console;

    EXPECT_NO_THROW(journal.Record("One"));
    EXPECT_NO_THROW(journal.Record("Two"));

    EXPECT_TRUE(console.Contains(device::ConsoleKind::Error, {"Cannot append to", "calls.jsonl"}));
    size_t reports = 0;
    // Each comparison adds 0 or 1, so two failed calls must still total one report.
    for (const auto& line : console.Lines())
        reports += line.text.find("Cannot append to") != std::string::npos;
    EXPECT_EQ(reports, 1u);
}

TEST(MemoryJournalTest, FindsEntriesByCall) {
    MemoryJournal journal;
    journal.Record("A", {{"n", 1}});
    journal.Record("B");
    journal.Record("A", {{"n", 2}});

    EXPECT_EQ(journal.Calls(), (std::vector<std::string>{"A", "B", "A"}));
    auto entries = journal.EntriesOf("A");
    ASSERT_EQ(entries.size(), 2u);
    // Entries keep their recording order, so index 1 is the second "A", with n = 2.
    EXPECT_EQ(entries[1].Args["n"], 2);
    EXPECT_EQ(journal.Count("C"), 0u);
}

}  // namespace
}  // namespace engine::services
