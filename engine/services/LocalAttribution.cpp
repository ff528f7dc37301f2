#include "engine/services/LocalAttribution.h"

#include <algorithm>
#include <stdexcept>

#include "engine/device/Console.h"

namespace engine::services {

const char* ToString(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

namespace {

constexpr std::pair<AttributionLogLevel, const char*> LogLevelNames[] = {
    {AttributionLogLevel::Verbose, "Verbose"},   {AttributionLogLevel::Debug, "Debug"},
    {AttributionLogLevel::Info, "Info"},         {AttributionLogLevel::Warn, "Warn"},
    {AttributionLogLevel::Error, "Error"},       {AttributionLogLevel::Assert, "Assert"},
    {AttributionLogLevel::Suppress, "Suppress"},
};

// 32 hexadecimal digits as 8-4-4-4-12; anything else is used as it is.
std::string GuidShaped(const std::string& hex) {
    // Only the length is checked. "0123456789abcdef0123456789abcdef" becomes
    // "01234567-89ab-cdef-0123-456789abcdef".
    if (hex.size() != 32) return hex;
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

nlohmann::ordered_json ParametersJson(const AttributionParameters& parameters) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // A repeated key keeps its first position but takes the last value; an empty list gives an
    // empty object.
    for (const auto& [key, value] : parameters) json[key] = value;
    return json;
}

}  // namespace

const char* ToString(AttributionLogLevel level) {
    for (const auto& [value, name] : LogLevelNames) {
        if (value == level) return name;
    }
    return "Info";
}

std::optional<AttributionLogLevel> ParseAttributionLogLevel(std::string_view name) {
    for (const auto& [value, text] : LogLevelNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

AttributionScript AttributionScript::From(const StandInScript& script) {
    AttributionScript result;
    if (script.Has("adid")) result.Adid = script.String("adid", "");
    if (script.Has("advertisingId")) result.AdvertisingId = script.String("advertisingId", "");
    result.Idfa = script.String("idfa", result.Idfa);
    result.LatencyFrames = script.NonNegativeInt("latencyFrames", result.LatencyFrames);
    return result;
}

struct LocalAttribution::State {
    AttributionScript script;
    std::string deviceId;
    std::shared_ptr<IJournal> calls;
    std::optional<std::string> adid;
    // Sent with every later event and revenue record, as the SDK does.
    AttributionParameters sessionCallbackParameters;
    bool started = false;
    bool enabled = true;
};

// The folder supplies the script and also receives the journal of calls.
std::shared_ptr<LocalAttribution> LocalAttribution::InFolder(const std::filesystem::path& folder,
                                                             std::string deviceId, UtcClock clock) {
    return std::make_shared<LocalAttribution>(
        AttributionScript::From(StandInScript(folder, "attribution")), std::move(deviceId),
        std::make_shared<JsonLinesJournal>(folder / CallsFileName, clock));
}

LocalAttribution::LocalAttribution(AttributionScript script, std::string deviceId,
                                   std::shared_ptr<IJournal> calls)
    : _state(std::make_shared<State>()) {
    // Rejected here because the methods use the journal without checking it.
    if (!calls) throw std::invalid_argument("calls");
    _state->script = std::move(script);
    _state->deviceId = std::move(deviceId);
    _state->calls = std::move(calls);
}

LocalAttribution::~LocalAttribution() = default;

// Gives access to the live script: a changed id is picked up even by a callback already waiting,
// whereas a changed latency affects only later requests.
AttributionScript& LocalAttribution::Script() { return _state->script; }

void LocalAttribution::Start(const AttributionConfig& config) {
    // Suppress without permission is journalled as logLevel "Suppress" and effectiveLogLevel
    // "Assert", so a test can see both the request and the outcome.
    const bool suppressRaised =
        config.LogLevel == AttributionLogLevel::Suppress && !config.AllowSuppressLogLevel;
    const auto effectiveLevel = suppressRaised ? AttributionLogLevel::Assert : config.LogLevel;
    nlohmann::ordered_json args;
    args["appToken"] = config.AppToken;
    args["environment"] = ToString(config.Environment);
    args["allowSuppressLogLevel"] = config.AllowSuppressLogLevel;
    args["logLevel"] = ToString(config.LogLevel);
    args["effectiveLogLevel"] = ToString(effectiveLevel);
    args["sendInBackground"] = config.SendInBackground;
    args["eventBufferingEnabled"] = config.EventBufferingEnabled;
    args["launchDeferredDeeplink"] = config.LaunchDeferredDeeplink;
    args["logDelegate"] = static_cast<bool>(config.LogDelegate);
    _state->calls->Record("Start", std::move(args));
    _state->started = true;

    const std::string line = std::string("Attribution started in the ") + ToString(config.Environment) +
                             " environment with app token " + config.AppToken;
    // A delegate gets the line at any level, even Suppress; the level only decides whether the
    // console does.
    if (config.LogDelegate) {
        config.LogDelegate(line);
    } else if (effectiveLevel != AttributionLogLevel::Suppress) {
        device::Console::Info("[Attribution] " + line);
    }

    // Capturing the shared pointer instead would keep the state alive, and the id would be
    // recorded after the object was destroyed.
    std::weak_ptr<State> weak = _state;
    AfterFrames(_state->script.LatencyFrames, [weak] {
        auto state = weak.lock();
        if (!state) return;
        // The script is read at this point, not when Start was called. A scripted id wins;
        // otherwise the device id is used unchanged, without the dashes that the advertising id
        // gets.
        state->adid = state->script.Adid.value_or(state->deviceId);
        nlohmann::ordered_json assigned;
        assigned["adid"] = *state->adid;
        state->calls->Record("AdidAssigned", std::move(assigned));
    });
}

std::optional<std::string> LocalAttribution::Adid() const { return _state->adid; }

// Although const, each read adds a journal entry, so an extra call changes what a test counts.
std::string LocalAttribution::Idfa() const {
    nlohmann::ordered_json args;
    args["idfa"] = _state->script.Idfa;
    _state->calls->Record("GetIdfa", std::move(args));
    return _state->script.Idfa;
}

void LocalAttribution::RequestGoogleAdId(std::function<void(const std::string&)> onDelivered) {
    _state->calls->Record("GetGoogleAdId");
    std::weak_ptr<State> weak = _state;
    AfterFrames(_state->script.LatencyFrames, [weak, onDelivered = std::move(onDelivered)] {
        auto state = weak.lock();
        if (!state) return;
        // A scripted id is passed on exactly as written; only the device id fallback is given the
        // GUID shape.
        const auto id = state->script.AdvertisingId.value_or(GuidShaped(state->deviceId));
        nlohmann::ordered_json args;
        args["advertisingId"] = id;
        // Recorded before the callback runs, so calls the callback makes appear after the delivery
        // in the journal. An empty callback still leaves this entry.
        state->calls->Record("GoogleAdIdDelivered", std::move(args));
        if (onDelivered) onDelivered(id);
    });
}

// The flag blocks nothing here: it is only copied into later tracking entries.
void LocalAttribution::SetEnabled(bool enabled) {
    _state->enabled = enabled;
    nlohmann::ordered_json args;
    args["enabled"] = enabled;
    _state->calls->Record("SetEnabled", std::move(args));
}

void LocalAttribution::AddSessionCallbackParameter(std::string_view key, std::string_view value) {
    auto& parameters = _state->sessionCallbackParameters;
    auto existing = std::find_if(parameters.begin(), parameters.end(),
                                 [key](const auto& parameter) { return parameter.first == key; });
    if (existing != parameters.end()) {
        existing->second = std::string(value);
    } else {
        parameters.emplace_back(std::string(key), std::string(value));
    }
    nlohmann::ordered_json args;
    args["key"] = std::string(key);
    args["value"] = std::string(value);
    _state->calls->Record("AddSessionCallbackParameter", std::move(args));
}

void LocalAttribution::TrackEvent(const AttributionEvent& event) {
    nlohmann::ordered_json args;
    args["token"] = event.Token;
    args["callbackParameters"] = ParametersJson(event.CallbackParameters);
    args["partnerParameters"] = ParametersJson(event.PartnerParameters);
    args["sessionCallbackParameters"] = ParametersJson(_state->sessionCallbackParameters);
    // A real SDK drops these; the journal keeps them so a test can see what would have been lost.
    args["started"] = _state->started;
    args["enabled"] = _state->enabled;
    _state->calls->Record("TrackEvent", std::move(args));
}

void LocalAttribution::TrackAdRevenue(const AttributionAdRevenue& revenue) {
    nlohmann::ordered_json args;
    args["source"] = revenue.Source;
    args["revenue"] = revenue.Revenue;
    args["currency"] = revenue.Currency;
    args["network"] = revenue.Network;
    args["adUnit"] = revenue.AdUnit;
    args["placement"] = revenue.Placement;
    args["sessionCallbackParameters"] = ParametersJson(_state->sessionCallbackParameters);
    args["started"] = _state->started;
    args["enabled"] = _state->enabled;
    _state->calls->Record("TrackAdRevenue", std::move(args));
}

void LocalAttribution::SetPushToken(std::string_view token) {
    nlohmann::ordered_json args;
    args["token"] = std::string(token);
    _state->calls->Record("SetPushToken", std::move(args));
}

}  // namespace engine::services
