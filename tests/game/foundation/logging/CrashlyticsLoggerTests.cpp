/*
 * Drives CrashlyticsLogger with log entries and compares the calls it makes on an ICrashReporter.
 * The fixture's reporter writes its calls into one list of strings, so a test checks their order
 * as well as their content. Entries come in either directly through Log or through the Logger
 * handed to the constructor. Construction itself makes the user id call, which most comparisons
 * cut off first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/Console.h"
#include "game/foundation/logging/CrashlyticsLogger.h"
#include "game/foundation/logging/Logger.h"

namespace qf {
namespace {

class RecordingCrashReporter : public ICrashReporter {
  public:
    void SetUserId(std::string_view userId) override { calls.push_back("user " + std::string(userId)); }
    void Log(std::string_view line) override { calls.push_back("line " + std::string(line)); }
    void RecordNonFatal(std::string_view message) override {
        calls.push_back("non-fatal " + std::string(message));
    }

    std::vector<std::string> calls;
};

class CrashlyticsLoggerTest : public ::testing::Test {
  protected:
    std::vector<std::string> CallsAfterUserId() const {
        // Drops the user id call made on construction. The list must hold at least one call, or
        // begin() + 1 would run past the end.
        return {_reporter->calls.begin() + 1, _reporter->calls.end()};
    }

    engine::device::ScopedConsoleCapture _console;
    std::shared_ptr<Logger> _logger = std::make_shared<Logger>();
    std::shared_ptr<RecordingCrashReporter> _reporter = std::make_shared<RecordingCrashReporter>();
};

TEST_F(CrashlyticsLoggerTest, SetsTheDeviceAsUser) {
    CrashlyticsLogger crashlytics(_reporter, "device-42", _logger);
    EXPECT_EQ(_reporter->calls, std::vector<std::string>{"user device-42"});
}

TEST_F(CrashlyticsLoggerTest, ForwardsOnlyErrorsAndExceptions) {
    struct Case {
        const char* name;
        LogKind kind;
        std::string message;
        std::string description;
        std::vector<std::string> expected;
    };
    // A description with visible text goes out as a line ahead of the non-fatal, while " \n" is
    // dropped. A blank message yields no non-fatal, yet its description is still sent.
    const Case cases[] = {
        {"error without description", LogKind::Error, "[Tag] failed", "", {"non-fatal [Tag] failed"}},
        {"error with description", LogKind::Error, "failed", "why", {"line why", "non-fatal failed"}},
        {"exception",
         LogKind::Exception,
         "boom",
         "std::runtime_error: boom",
         {"line std::runtime_error: boom", "non-fatal boom"}},
        {"white-space description", LogKind::Error, "failed", " \n", {"non-fatal failed"}},
        {"blank message", LogKind::Error, " ", "why", {"line why"}},
        {"warning", LogKind::Warning, "careful", "why", {}},
        {"log", LogKind::Log, "info", "why", {}},
        {"assert", LogKind::Assert, "assert", "why", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing must come before construction, so that the new user id call is again the first
        // element.
        _reporter->calls.clear();
        CrashlyticsLogger crashlytics(_reporter, "device", _logger);

        crashlytics.Log(c.kind, c.message, c.description);

        EXPECT_EQ(CallsAfterUserId(), c.expected);
    }
}

TEST_F(CrashlyticsLoggerTest, ReceivesTaggedEntriesOfTheLogger) {
    CrashlyticsLogger crashlytics(_reporter, "device", _logger);

    _logger->Log(LogKind::Error, "Cannot load savegame", "", "SavegameService");
    _logger->Log(LogKind::Warning, "ignored", "", "SavegameService");

    EXPECT_EQ(CallsAfterUserId(),
              std::vector<std::string>{"non-fatal [SavegameService] Cannot load savegame"});
}

TEST_F(CrashlyticsLoggerTest, StopsListeningWhenDestroyed) {
    { CrashlyticsLogger crashlytics(_reporter, "device", _logger); }
    // The braces above have already ended the listener's life, so this entry must add nothing
    // after the user id call.
    _logger->Log(LogKind::Error, "after", "", "");
    EXPECT_EQ(CallsAfterUserId(), std::vector<std::string>{});
}

}  // namespace
}  // namespace qf
