#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/IAnalytics.h"
#include "engine/services/Journal.h"

namespace engine::services {

// Analytics of the local backend. Each logged event is one line for the sink ("analytics.jsonl"
// of the backend folder):
//   {"time":..., "event": name, "parameters": [{"name":..., "type": "string"|"long"|"double",
//    "value":...}, ...], "userId": id or null, "userProperties": {...}, "collectionEnabled": bool}
// The settings calls go to the backend's call journal.
class LocalAnalytics : public IAnalytics {
  public:
    using Sink = std::function<void(const nlohmann::ordered_json& line)>;

    LocalAnalytics(std::shared_ptr<IJournal> calls, Sink events, UtcClock clock);

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(std::string_view userId) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;

  private:
    std::shared_ptr<IJournal> _calls;
    Sink _events;
    UtcClock _clock;
    // A real backend drops events while collection is off; the line keeps the flag instead, so a
    // test can see what would have been lost.
    bool _collectionEnabled = true;
    std::optional<std::string> _userId;
    // Ordered by name, as the backend reports them.
    std::map<std::string, std::string, std::less<>> _userProperties;
};

}  // namespace engine::services
