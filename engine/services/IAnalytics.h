#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::services {

// The analytics backend's own predefined event and parameter names.
namespace AnalyticsNames {
inline constexpr const char* EventLevelEnd = "level_end";
inline constexpr const char* EventLevelStart = "level_start";
inline constexpr const char* ParameterLevel = "level";
inline constexpr const char* ParameterItemName = "item_name";
inline constexpr const char* ParameterCurrency = "currency";
inline constexpr const char* ParameterValue = "value";
inline constexpr const char* ParameterTransactionId = "transaction_id";
}  // namespace AnalyticsNames

// One event parameter: a name with a text, a 64-bit integer or a double.
struct AnalyticsParameter {
    std::string Name;
    std::variant<std::string, std::int64_t, double> Value;
};

// The analytics part of the backend. Main thread only.
class IAnalytics {
  public:
    virtual ~IAnalytics() = default;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // How long the app may stay in the background before the backend starts a session of its own.
    virtual void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) = 0;
    // The parameters in the order given.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace engine::services
