#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::services {

enum class AttributionEnvironment : int { Sandbox, Production };
enum class AttributionLogLevel : int { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

const char* ToString(AttributionEnvironment environment);
const char* ToString(AttributionLogLevel level);
std::optional<AttributionLogLevel> ParseAttributionLogLevel(std::string_view name);

struct AttributionConfig {
    std::string AppToken;
    AttributionEnvironment Environment = AttributionEnvironment::Sandbox;
    // Without it a Suppress level is raised to Assert, so a stray release setting cannot silence errors.
    bool AllowSuppressLogLevel = false;
    AttributionLogLevel LogLevel = AttributionLogLevel::Info;
    bool SendInBackground = false;
    bool EventBufferingEnabled = false;
    bool LaunchDeferredDeeplink = true;
    // Where the SDK's own log lines go; empty means the console.
    std::function<void(const std::string&)> LogDelegate;
};

using AttributionParameters = std::vector<std::pair<std::string, std::string>>;

struct AttributionEvent {
    std::string Token;
    AttributionParameters CallbackParameters;
    AttributionParameters PartnerParameters;
};

struct AttributionAdRevenue {
    std::string Source;
    double Revenue = 0;
    std::string Currency;
    std::string Network;
    std::string AdUnit;
    std::string Placement;
};

// The attribution service's SDK. Main thread only; callbacks arrive on the main thread.
class IAttribution {
  public:
    virtual ~IAttribution() = default;

    virtual void Start(const AttributionConfig& config) = 0;
    // The attribution device id; none until the service has assigned one after its start.
    virtual std::optional<std::string> Adid() const = 0;
    // The iOS advertising identifier as the SDK reads it.
    virtual std::string Idfa() const = 0;
    // The Android advertising id, delivered later through the callback.
    virtual void RequestGoogleAdId(std::function<void(const std::string&)> onDelivered) = 0;

    virtual void SetEnabled(bool enabled) = 0;
    virtual void AddSessionCallbackParameter(std::string_view key, std::string_view value) = 0;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
    // The device's push token, so uninstalls can be measured.
    virtual void SetPushToken(std::string_view token) = 0;
};

}  // namespace engine::services
