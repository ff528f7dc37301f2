/*
 * Gathers log lines in memory and sends them to a sink with the next non-fatal report. The user id
 * carries over from report to report, while the pending lines go into one report only. The mutex
 * guards both and is released before the journal, clock or sink is called.
 */
#include "engine/services/LocalCrashReporting.h"

namespace engine::services {

nlohmann::ordered_json CrashReport::ToJson() const {
    nlohmann::ordered_json json;
    json["time"] = Time;
    json["userId"] = UserId;
    json["message"] = Message;
    json["logs"] = Logs;
    return json;
}

LocalCrashReporting::LocalCrashReporting(std::shared_ptr<IJournal> journal, Sink sink, UtcClock clock)
    : _journal(std::move(journal)),
      _sink(std::move(sink)),
      _clock(clock ? std::move(clock) : SystemUtcClock()) {}

void LocalCrashReporting::SetUserId(std::string_view userId) {
    {
        std::lock_guard lock(_mutex);
        _userId = userId;
    }
    nlohmann::ordered_json args;
    args["userId"] = std::string(userId);
    _journal->Record("Crashlytics.SetUserId", std::move(args));
}

void LocalCrashReporting::Log(std::string_view line) {
    std::lock_guard lock(_mutex);
    _pendingLogs.emplace_back(line);
}

void LocalCrashReporting::RecordNonFatal(std::string_view message) {
    CrashReport report;
    {
        std::lock_guard lock(_mutex);
        report.UserId = _userId;
        report.Logs = std::move(_pendingLogs);
        // A moved-from vector has unspecified contents, so it is cleared before the next Log call
        // adds to it.
        _pendingLogs.clear();
    }
    report.Time = FormatUtcTimestamp(_clock());
    report.Message = message;
    if (_sink) _sink(report);
}

}  // namespace engine::services
