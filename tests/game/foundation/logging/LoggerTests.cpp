/*
 * Checks what a Logger writes to the console and what it hands to its OnLogged handlers, which
 * differ: the console text carries a coloured tag prefix and the description on a new line, while
 * handlers get a plain "[Tag] message" and the description apart. LoggerTest gives each test its
 * own Logger. SharedLoggerTest goes through the process-wide instance, which TransientLogger and
 * the static functions write to. Both fixtures capture the console and collect entries through a
 * subscription that is disposed in TearDown.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/device/Console.h"
#include "game/foundation/logging/Logger.h"
#include "game/foundation/logging/TransientLogger.h"

namespace qf {
namespace {

using engine::device::ConsoleKind;
using engine::device::ScopedConsoleCapture;

// The defaulted comparison lets whole vectors of entries be compared, so order and count are
// checked along with the fields.
struct Entry {
    LogKind kind;
    std::string message;
    std::string description;
    bool operator==(const Entry&) const = default;
};

// Computed here, apart from the code under test, straight from the digest definition.
std::string ExpectedPrefix(const std::string& tag) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(tag.data(), tag.size(), digest, &length, EVP_md5(), nullptr);
    // Six hex digits plus the terminating null.
    char hex[7];
    // The colour is the first three digest bytes in capitals, so a digest starting 0c bc 66 gives
    // #0CBC66.
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", digest[0], digest[1], digest[2]);
    return "[<color=#" + std::string(hex) + ">" + tag + "</color>] ";
}

class LoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _subscription = _logger->AddOnLogged(
            [this](LogKind kind, const std::string& message, const std::string& description) {
                _entries.push_back({kind, message, description});
            });
    }
    // The handler captures the fixture, so it is removed before the members it writes to are
    // destroyed.
    void TearDown() override { _subscription->Dispose(); }

    ScopedConsoleCapture _console;
    std::shared_ptr<Logger> _logger = std::make_shared<Logger>();
    std::vector<Entry> _entries;
    engine::rx::DisposablePtr _subscription;
};

TEST_F(LoggerTest, PrefixIsTheTagColouredByItsDigest) {
    for (const std::string tag : {"Test", "SavegameService", "Ünïcode 标签"}) {
        SCOPED_TRACE(tag);
        const std::string expected = ExpectedPrefix(tag);
        EXPECT_EQ(_logger->GetPrefix(tag), expected);
        // Asking the same logger twice must give the same text, whether the prefix is computed
        // again or remembered.
        EXPECT_EQ(_logger->GetPrefix(tag), expected);
        // A fresh logger has seen no tags, so an equal result shows that the colour depends on the
        // tag and not on the order in which tags turn up.
        EXPECT_EQ(std::make_shared<Logger>()->GetPrefix(tag), expected) << "colour differs between loggers";
    }
}

TEST_F(LoggerTest, KnownTagHasKnownColour) {
    // MD5("Test") = 0cbc6611f5540bd0809a388dc95a615b
    EXPECT_EQ(_logger->GetPrefix("Test"), "[<color=#0CBC66>Test</color>] ");
}

TEST_F(LoggerTest, BlankTagGivesNoPrefixAndUnchangedMessage) {
    // The last tag is not ASCII, so a check for ASCII white space alone would not treat it as
    // blank.
    for (const std::string tag : {"", " ", "\t\n", "\xE3\x80\x80"}) {
        SCOPED_TRACE(testing::PrintToString(tag));
        _console.Clear();
        _entries.clear();

        _logger->Log(LogKind::Error, "message", "", tag);

        ASSERT_EQ(_console.Lines().size(), 1u);
        EXPECT_EQ(_console.Lines()[0].text, "message");
        EXPECT_EQ(_entries, (std::vector<Entry>{{LogKind::Error, "message", ""}}));
    }
}

TEST_F(LoggerTest, DescriptionFollowsOnItsOwnLineUnlessEmpty) {
    struct Case {
        std::string description;
        std::string expectedLine;
    };
    const std::string prefix = ExpectedPrefix("Tag");
    // Unlike a tag, a description is left out of the console line just when it is empty: a single
    // space still adds a line break and the space.
    const Case cases[] = {
        {"", prefix + "message"},
        {" ", prefix + "message\n "},
        {"details", prefix + "message\ndetails"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.description));
        _console.Clear();
        _entries.clear();

        _logger->Log(LogKind::Error, "message", c.description, "Tag");

        ASSERT_EQ(_console.Lines().size(), 1u);
        EXPECT_EQ(_console.Lines()[0].text, c.expectedLine);
        // Handlers receive the tag without colour markup, and the description is not joined to the
        // message.
        EXPECT_EQ(_entries, (std::vector<Entry>{{LogKind::Error, "[Tag] message", c.description}}));
    }
}

TEST_F(LoggerTest, EachKindGoesToItsConsoleLine) {
    struct Case {
        LogKind kind;
        std::optional<ConsoleKind> line;
    };
    // Exception shares the error line. Assert has no console line at all, yet its entry is still
    // delivered to handlers.
    const Case cases[] = {
        {LogKind::Error, ConsoleKind::Error},     {LogKind::Exception, ConsoleKind::Error},
        {LogKind::Warning, ConsoleKind::Warning}, {LogKind::Log, ConsoleKind::Info},
        {LogKind::Assert, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        _console.Clear();
        _entries.clear();

        _logger->Log(c.kind, "text", "", "");

        const auto lines = _console.Lines();
        if (c.line) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].kind, *c.line);
        } else {
            EXPECT_TRUE(lines.empty());
        }
        EXPECT_EQ(_entries, (std::vector<Entry>{{c.kind, "text", ""}})) << "every kind reaches OnLogged";
    }
}

TEST_F(LoggerTest, UnknownKindIsReportedNotThrown) {
    // The cast makes a value outside the kinds listed above. Logging must not throw into its
    // caller, so the problem is written as a console error that keeps the original text, and
    // handlers are not called.
    EXPECT_NO_THROW(_logger->Log(static_cast<LogKind>(7), "text", "", ""));
    EXPECT_TRUE(_console.Contains(ConsoleKind::Error, {"unknown kind 7", "text"}));
    EXPECT_TRUE(_entries.empty());
}

TEST_F(LoggerTest, SwitchedOffLoggerIsSilent) {
    _logger->SetIsEnabled(false);
    _logger->Log(LogKind::Error, "text", "", "Tag");
    EXPECT_TRUE(_console.Lines().empty());
    EXPECT_TRUE(_entries.empty());
}

TEST_F(LoggerTest, FailingHandlerDoesNotStopTheOthers) {
    // This handler sits between the one from SetUp and the counting one, so the checks below cover
    // a handler registered before the failure and one registered after it.
    auto failing = _logger->AddOnLogged(
        [](LogKind, const std::string&, const std::string&) { throw std::runtime_error("handler failed"); });
    int later = 0;
    auto counting = _logger->AddOnLogged([&](LogKind, const std::string&, const std::string&) { ++later; });

    EXPECT_NO_THROW(_logger->Log(LogKind::Error, "text", "", ""));

    EXPECT_EQ(_entries.size(), 1u);
    EXPECT_EQ(later, 1);
    failing->Dispose();
    counting->Dispose();
}

TEST_F(LoggerTest, HandlerRemovedDuringAnEntryIsNotCalledAgain) {
    engine::rx::DisposablePtr second;
    int secondCalls = 0;
    auto first =
        _logger->AddOnLogged([&](LogKind, const std::string&, const std::string&) { second->Dispose(); });
    second = _logger->AddOnLogged([&](LogKind, const std::string&, const std::string&) { ++secondCalls; });

    // Handlers run in the order they were added, so the second is disposed while this entry is
    // still being delivered and must already be skipped. The next entry disposes it once more, so
    // repeated disposal has to be harmless.
    _logger->Log(LogKind::Error, "one", "", "");
    _logger->Log(LogKind::Error, "two", "", "");

    EXPECT_EQ(secondCalls, 0);
    first->Dispose();
}

TEST_F(LoggerTest, HandlerMayLogItself) {
    bool nested = false;
    auto reentrant = _logger->AddOnLogged([&](LogKind, const std::string&, const std::string&) {
        // The exchange returns the old value: false on the outer entry, which then logs once, and
        // true on the nested one, which returns. Without this guard the handler would call itself
        // without end.
        if (std::exchange(nested, true)) return;
        _logger->Log(LogKind::Error, "from handler", "", "");
    });

    _logger->Log(LogKind::Error, "outer", "", "Tag");

    // One line is for the outer entry and one for the nested entry. A logger that held a
    // non-recursive lock while calling handlers could not get this far.
    EXPECT_EQ(_console.Count(ConsoleKind::Error), 2u);
    reentrant->Dispose();
}

TEST_F(LoggerTest, EntriesFromTwoThreadsAreAllDelivered) {
    // The handler runs on both threads, so a plain int would be a data race.
    std::atomic<int> delivered = 0;
    auto counting =
        _logger->AddOnLogged([&](LogKind, const std::string&, const std::string&) { ++delivered; });
    // The handler from SetUp appends to an unguarded vector, so it must be gone before the second
    // thread starts.
    _subscription->Dispose();
    constexpr int kPerThread = 200;
    // The loop index gives each thread ten tags of its own, such as Main0 to Main9, so new and
    // repeated tags are mixed while both threads log.
    auto work = [this](const char* tag) {
        for (int i = 0; i < kPerThread; ++i)
            _logger->Log(LogKind::Error, "entry", "", tag + std::to_string(i % 10));
    };

    std::thread other(work, "Other");
    work("Main");
    // The counts are final only after the join: 200 entries from each thread, 400 in total.
    other.join();

    EXPECT_EQ(delivered, 2 * kPerThread);
    EXPECT_EQ(_console.Count(ConsoleKind::Error), 2u * kPerThread);
    counting->Dispose();
}

TEST_F(LoggerTest, ExceptionCarriesTypeAndMessage) {
    _logger->Log(LogKind::Exception, "boom", DescribeException(std::out_of_range("boom")), "");
    EXPECT_EQ(_entries, (std::vector<Entry>{{LogKind::Exception, "boom", "std::out_of_range: boom"}}));
}

// Entries through the shared instance: tagged loggers and the statics.
class SharedLoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shared instance outlives each test, so a switch left off by an earlier test would
        // otherwise show up as missing entries.
        ASSERT_TRUE(Logger::Instance()->IsEnabled());
        _subscription = Logger::Instance()->AddOnLogged(
            [this](LogKind kind, const std::string& message, const std::string& description) {
                _entries.push_back({kind, message, description});
            });
    }
    void TearDown() override { _subscription->Dispose(); }

    ScopedConsoleCapture _console;
    std::vector<Entry> _entries;
    engine::rx::DisposablePtr _subscription;
};

TEST_F(SharedLoggerTest, InstanceIsOneObject) {
    EXPECT_EQ(Logger::Instance(), SingletonBase<Logger>::Instance());
}

TEST_F(SharedLoggerTest, TransientLoggerTagsItsEntries) {
    auto transient = std::make_shared<TransientLogger>();
    std::shared_ptr<ILogger> logger = transient->SetTag("Shop");
    EXPECT_EQ(logger.get(), transient.get());

    logger->Error("Cannot buy", "no coins");

    EXPECT_EQ(_entries, (std::vector<Entry>{{LogKind::Error, "[Shop] Cannot buy", "no coins"}}));
    EXPECT_TRUE(_console.Contains(ConsoleKind::Error, {ExpectedPrefix("Shop") + "Cannot buy\nno coins"}));
}

TEST_F(SharedLoggerTest, SwitchedOffTransientLoggerIsSilent) {
    // SetTag returns the same object as a shared pointer, which keeps the logger alive after the
    // temporary is gone.
    auto logger = std::make_shared<TransientLogger>()->SetTag("Quiet");
    logger->SetIsEnabled(false);

    logger->Error("text");
    logger->Exception(std::runtime_error("boom"));

    EXPECT_TRUE(_entries.empty());
    EXPECT_TRUE(_console.Lines().empty());
}

TEST_F(SharedLoggerTest, ExtensionsAndStaticsSetKindAndDescription) {
    auto logger = std::make_shared<TransientLogger>()->SetTag("T");
    logger->Error("short");
    logger->Exception(std::invalid_argument("bad"));
    Logger::Error("static", "desc", "S");
    // No tag is passed here, so the expected message is "broken" with no bracketed prefix.
    Logger::Exception(std::logic_error("broken"));

    EXPECT_EQ(_entries, (std::vector<Entry>{
                            {LogKind::Error, "[T] short", ""},
                            {LogKind::Exception, "[T] bad", "std::invalid_argument: bad"},
                            {LogKind::Error, "[S] static", "desc"},
                            {LogKind::Exception, "broken", "std::logic_error: broken"},
                        }));
}

TEST_F(SharedLoggerTest, DebugOnlyEntriesExistOnlyInDebugBuilds) {
    auto logger = std::make_shared<TransientLogger>()->SetTag("D");
    logger->Log("info");
    logger->Warning("warning");
    logger->Assert("assert");
    Logger::Log("static info");

    if constexpr (kDebugLogging) {
        EXPECT_EQ(_entries, (std::vector<Entry>{
                                {LogKind::Log, "[D] info", ""},
                                {LogKind::Warning, "[D] warning", ""},
                                {LogKind::Assert, "[D] assert", ""},
                                {LogKind::Log, "static info", ""},
                            }));
        // Four entries reach the handlers, but only the two infos and the warning write a console
        // line.
        EXPECT_EQ(_console.Lines().size(), 3u) << "the assert writes no line";
    } else {
        EXPECT_TRUE(_entries.empty());
        EXPECT_TRUE(_console.Lines().empty());
    }
}

}  // namespace
}  // namespace qf
