#include "engine/services/FakeBackend.h"

namespace engine::services {

namespace {

// Shared by the sink and the accessor: reports may be recorded from a logging thread.
std::mutex& ReportsMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

FakeBackend::FakeBackend(UtcClock clock)
    : FakeBackend(std::make_shared<MemoryJournal>(clock), std::make_shared<std::vector<CrashReport>>(),
                  std::make_shared<std::optional<nlohmann::json>>(nlohmann::json::object()), clock) {}

FakeBackend::FakeBackend(std::shared_ptr<MemoryJournal> calls,
                         std::shared_ptr<std::vector<CrashReport>> reports,
                         std::shared_ptr<std::optional<nlohmann::json>> remoteValues, UtcClock clock)
    : FakeBackend(std::move(calls), std::move(reports), std::move(remoteValues),
                  std::make_shared<std::vector<nlohmann::ordered_json>>(), std::move(clock)) {}

// The event list is shared with the sink, so a handed-out analytics outlet never writes into a
// backend that is gone.
FakeBackend::FakeBackend(std::shared_ptr<MemoryJournal> calls,
                         std::shared_ptr<std::vector<CrashReport>> reports,
                         std::shared_ptr<std::optional<nlohmann::json>> remoteValues,
                         std::shared_ptr<std::vector<nlohmann::ordered_json>> analyticsEvents, UtcClock clock)
    : LocalBackend(
          BackendScript{}, calls,
          [reports](const CrashReport& report) {
              std::lock_guard lock(ReportsMutex());
              reports->push_back(report);
          },
          [remoteValues] { return *remoteValues; },
          [analyticsEvents](const nlohmann::ordered_json& line) { analyticsEvents->push_back(line); },
          std::move(clock)),
      _calls(std::move(calls)),
      _reports(std::move(reports)),
      _remoteValues(std::move(remoteValues)),
      _analyticsEvents(std::move(analyticsEvents)) {}

// Returns a copy made under the lock, so a caller can walk it while another thread records.
std::vector<CrashReport> FakeBackend::CrashReports() const {
    std::lock_guard lock(ReportsMutex());
    return *_reports;
}

}  // namespace engine::services
