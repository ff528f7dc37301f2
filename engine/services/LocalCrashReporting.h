#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/IBackend.h"
#include "engine/services/Journal.h"

namespace engine::services {

// One non-fatal report with the lines logged since the previous one.
struct CrashReport {
    std::string Time;
    std::string UserId;
    std::string Message;
    std::vector<std::string> Logs;

    nlohmann::ordered_json ToJson() const;
};

// Crash reporting of the local backend: each report goes to the sink (a JSON line in
// "crash_reports.jsonl" for the folder stand-in); setting the user id is journalled.
class LocalCrashReporting : public ICrashReporting {
  public:
    using Sink = std::function<void(const CrashReport&)>;

    LocalCrashReporting(std::shared_ptr<IJournal> journal, Sink sink, UtcClock clock);

    void SetUserId(std::string_view userId) override;
    void Log(std::string_view line) override;
    void RecordNonFatal(std::string_view message) override;

  private:
    std::shared_ptr<IJournal> _journal;
    Sink _sink;
    UtcClock _clock;
    std::mutex _mutex;
    std::string _userId;
    std::vector<std::string> _pendingLogs;
};

}  // namespace engine::services
