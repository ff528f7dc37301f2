#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/Journal.h"
#include "engine/services/LocalBackend.h"

namespace engine::services {

// The local backend in memory, for unit tests: scripted through setters, calls kept in a
// MemoryJournal, crash reports and analytics event lines in lists.
class FakeBackend : public LocalBackend {
  public:
    explicit FakeBackend(UtcClock clock = SystemUtcClock());
    FakeBackend(std::shared_ptr<MemoryJournal> calls, std::shared_ptr<std::vector<CrashReport>> reports,
                std::shared_ptr<std::optional<nlohmann::json>> remoteValues, UtcClock clock);

    void SetDependencyStatus(DependencyStatus status) { Script().Status = status; }
    void SetLatencyFrames(int frames) { Script().LatencyFrames = frames; }
    void SetFetchOutcome(FetchOutcome outcome) { Script().Fetch = outcome; }
    void SetFetchLatencyFrames(int frames) { Script().FetchLatencyFrames = frames; }
    void SetDatabaseFails(bool fails) { Script().DatabaseFails = fails; }
    // Before the first Messaging() call.
    void SetMessagingToken(std::string token) { Script().MessagingToken = std::move(token); }
    void SetMessagingLatencyFrames(int frames) { Script().MessagingLatencyFrames = frames; }
    // How the database and the sign-ins end; the database lives in memory.
    void SetDatabaseLatencyFrames(int frames) { Database().LatencyFrames = frames < 1 ? 1 : frames; }
    void SetDatabaseWrites(TaskOutcome outcome) { Database().Writes = outcome; }
    void SetDatabaseReads(TaskOutcome outcome) { Database().Reads = outcome; }
    void SetAccountsSignIn(TaskOutcome outcome) { Accounts().SignIn = outcome; }
    // What the next fetch receives; nullopt makes the values unreadable, which fails the fetch.
    void SetRemoteValues(std::optional<nlohmann::json> values) { *_remoteValues = std::move(values); }

    MemoryJournal& Calls() const { return *_calls; }
    std::vector<CrashReport> CrashReports() const;
    // The lines LocalAnalytics would have written, in order.
    const std::vector<nlohmann::ordered_json>& AnalyticsEvents() const { return *_analyticsEvents; }

  private:
    FakeBackend(std::shared_ptr<MemoryJournal> calls, std::shared_ptr<std::vector<CrashReport>> reports,
                std::shared_ptr<std::optional<nlohmann::json>> remoteValues,
                std::shared_ptr<std::vector<nlohmann::ordered_json>> analyticsEvents, UtcClock clock);

    std::shared_ptr<MemoryJournal> _calls;
    std::shared_ptr<std::vector<CrashReport>> _reports;
    std::shared_ptr<std::optional<nlohmann::json>> _remoteValues;
    std::shared_ptr<std::vector<nlohmann::ordered_json>> _analyticsEvents;
};

}  // namespace engine::services
