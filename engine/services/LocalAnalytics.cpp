#include "engine/services/LocalAnalytics.h"

#include <stdexcept>
#include <utility>

namespace engine::services {

namespace {

nlohmann::ordered_json ParameterJson(const AnalyticsParameter& parameter) {
    nlohmann::ordered_json json;
    json["name"] = parameter.Name;
    std::visit(
        [&json](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, std::string>) {
                json["type"] = "string";
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                json["type"] = "long";
            } else {
                json["type"] = "double";
            }
            json["value"] = value;
        },
        parameter.Value);
    return json;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::shared_ptr<IJournal> calls, Sink events, UtcClock clock)
    : _calls(std::move(calls)),
      _events(std::move(events)),
      _clock(clock ? std::move(clock) : SystemUtcClock()) {
    if (!_calls) throw std::invalid_argument("calls");
    if (!_events) throw std::invalid_argument("events");
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    _collectionEnabled = enabled;
    nlohmann::ordered_json args;
    args["enabled"] = enabled;
    _calls->Record("Analytics.SetAnalyticsCollectionEnabled", std::move(args));
}

void LocalAnalytics::SetUserId(std::string_view userId) {
    _userId = std::string(userId);
    nlohmann::ordered_json args;
    args["userId"] = *_userId;
    _calls->Record("Analytics.SetUserId", std::move(args));
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    _userProperties.insert_or_assign(std::string(name), std::string(value));
    nlohmann::ordered_json args;
    args["name"] = std::string(name);
    args["value"] = std::string(value);
    _calls->Record("Analytics.SetUserProperty", std::move(args));
}

void LocalAnalytics::SetSessionTimeoutDuration(std::chrono::milliseconds timeout) {
    nlohmann::ordered_json args;
    args["milliseconds"] = timeout.count();
    _calls->Record("Analytics.SetSessionTimeoutDuration", std::move(args));
}

void LocalAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json line;
    line["time"] = FormatUtcTimestamp(_clock());
    line["event"] = std::string(name);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& parameter : parameters) list.push_back(ParameterJson(parameter));
    line["parameters"] = std::move(list);
    line["userId"] = _userId ? nlohmann::ordered_json(*_userId) : nlohmann::ordered_json(nullptr);
    nlohmann::ordered_json properties = nlohmann::ordered_json::object();
    for (const auto& [key, value] : _userProperties) properties[key] = value;
    line["userProperties"] = std::move(properties);
    line["collectionEnabled"] = _collectionEnabled;
    _events(line);
}

}  // namespace engine::services
