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
    : LocalBackend(
          BackendScript{}, calls,
          [reports](const CrashReport& report) {
              std::lock_guard lock(ReportsMutex());
              reports->push_back(report);
          },
          [remoteValues] { return *remoteValues; },
          [this](const nlohmann::ordered_json& line) { _analyticsEvents->push_back(line); },
          std::move(clock)),
      _calls(std::move(calls)),
      _reports(std::move(reports)),
      _remoteValues(std::move(remoteValues)) {}

std::vector<CrashReport> FakeBackend::CrashReports() const {
    std::lock_guard lock(ReportsMutex());
    return *_reports;
}

}  // namespace engine::services
