/*
 * Imitates a remote configuration service with defaults, fetched values and active values. A fetch
 * takes its plan, journals it, waits the planned frames, then throws or parks the new values in
 * _fetched. Activate moves them to _active, which GetValue searches before _defaults. _info keeps
 * how the last fetch ended, except for a cancelled one, and _lastSuccessfulFetch drives the
 * throttling.
 */
#include "engine/services/LocalRemoteConfig.h"

#include "engine/services/StandInScript.h"
#include "engine/task/OperationCanceledException.h"

namespace engine::services {

const char* ToString(FetchOutcome outcome) {
    switch (outcome) {
        case FetchOutcome::Success:
            return "Success";
        case FetchOutcome::Failure:
            return "Failure";
        case FetchOutcome::Canceled:
            return "Canceled";
    }
    // Reached only by a number cast to FetchOutcome that matches none of the three enumerators.
    return "Success";
}

// Compares against ToString, so both directions share one set of names. The match is
// case-sensitive: "success" gives nullopt.
std::optional<FetchOutcome> ParseFetchOutcome(std::string_view name) {
    for (auto outcome : {FetchOutcome::Success, FetchOutcome::Failure, FetchOutcome::Canceled}) {
        if (name == ToString(outcome)) return outcome;
    }
    return std::nullopt;
}

namespace {

nlohmann::ordered_json SettingsJson(const RemoteConfigSettings& settings) {
    nlohmann::ordered_json json;
    json["minimumFetchIntervalInMilliseconds"] = settings.MinimumFetchIntervalInMilliseconds;
    json["fetchTimeoutInMilliseconds"] = settings.FetchTimeoutInMilliseconds;
    return json;
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::shared_ptr<IJournal> journal, std::function<FetchPlan()> plan,
                                     ValuesSource values, UtcClock clock)
    : _journal(std::move(journal)),
      _plan(std::move(plan)),
      _values(std::move(values)),
      _clock(clock ? std::move(clock) : SystemUtcClock()) {}

task::Task<> LocalRemoteConfig::SetDefaultsAsync(std::map<std::string, nlohmann::json> defaults) {
    nlohmann::ordered_json args;
    args["defaults"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : defaults) args["defaults"][key] = nlohmann::ordered_json(value);
    _journal->Record("RemoteConfig.SetDefaultsAsync", std::move(args));
    // Replaces the whole set, so keys from an earlier call are gone. It is copied by range because
    // _defaults has a different comparator, which allows lookup by string_view.
    _defaults = {defaults.begin(), defaults.end()};
    return task::CompletedTask();
}

RemoteConfigSettings LocalRemoteConfig::ConfigSettings() const {
    _journal->Record("RemoteConfig.ConfigSettings");
    return _settings;
}

task::Task<> LocalRemoteConfig::SetConfigSettingsAsync(RemoteConfigSettings settings) {
    _journal->Record("RemoteConfig.SetConfigSettingsAsync", SettingsJson(settings));
    _settings = settings;
    return task::CompletedTask();
}

task::Task<bool> LocalRemoteConfig::FetchAndActivateAsync() {
    // The plan is fixed here and passed on by value, so a change made during the wait affects only
    // later fetches.
    auto plan = _plan ? _plan() : FetchPlan{};
    nlohmann::ordered_json args;
    args["outcome"] = ToString(plan.Outcome);
    args["latencyFrames"] = plan.LatencyFrames;
    _journal->Record("RemoteConfig.FetchAndActivateAsync", std::move(args));
    // shared_from_this needs the object to be owned by a shared_ptr and throws otherwise.
    return Fetch(shared_from_this(), plan);
}

// Static with an owning parameter, so the coroutine itself keeps the object alive across the wait;
// a member coroutine would hold just a raw this.
task::Task<bool> LocalRemoteConfig::Fetch(std::shared_ptr<LocalRemoteConfig> self, FetchPlan plan) {
    auto latency = WaitFrames(plan.LatencyFrames);
    co_await latency;

    const auto now = self->_clock();
    // A cancelled fetch leaves _info and the values untouched. The scripted outcomes come before
    // the throttle check, so a planned failure is reported as Error even inside the interval.
    if (plan.Outcome == FetchOutcome::Canceled) throw task::OperationCanceledException();
    if (plan.Outcome == FetchOutcome::Failure) {
        self->_info.LastFetchStatus = FetchStatus::Failure;
        self->_info.LastFetchFailureReason = FetchFailureReason::Error;
        throw RemoteConfigFetchError(FetchFailureReason::Error,
                                     "The remote configuration could not be fetched");
    }
    const auto interval = std::chrono::milliseconds(self->_settings.MinimumFetchIntervalInMilliseconds);
    // With an interval of 3600000 ms and a success at 12:00, a fetch at 12:30 is throttled and one
    // at 13:00 goes through. Failed fetches do not move the start of the interval.
    if (self->_lastSuccessfulFetch && now - *self->_lastSuccessfulFetch < interval) {
        self->_info.LastFetchStatus = FetchStatus::Failure;
        self->_info.LastFetchFailureReason = FetchFailureReason::Throttled;
        throw RemoteConfigFetchError(FetchFailureReason::Throttled,
                                     "The remote configuration fetch was throttled");
    }
    // Without a source the fetch succeeds with an empty object.
    auto values = self->_values ? self->_values() : std::optional<nlohmann::json>(nlohmann::json::object());
    if (!values || !values->is_object()) {
        self->_info.LastFetchStatus = FetchStatus::Failure;
        self->_info.LastFetchFailureReason = FetchFailureReason::Error;
        throw RemoteConfigFetchError(FetchFailureReason::Error, "The remote values are not a JSON object");
    }
    self->_fetched = std::move(*values);
    self->_lastSuccessfulFetch = now;
    self->_info.LastFetchStatus = FetchStatus::Success;
    self->_info.FetchTime = now;
    co_return self->Activate();
}

// FetchAndActivateAsync has already activated what it fetched, so calling this right after it
// gives false.
task::Task<bool> LocalRemoteConfig::ActivateAsync() {
    const bool changed = Activate();
    nlohmann::ordered_json args;
    args["activated"] = changed;
    _journal->Record("RemoteConfig.ActivateAsync", std::move(args));
    return task::FromResult(changed);
}

bool LocalRemoteConfig::Activate() {
    if (!_fetched) return false;
    // Compared before the move, because afterwards _fetched no longer holds the values. The reset
    // matters too: a moved-from optional still counts as set, and the next call would activate its
    // leftover.
    const bool changed = *_fetched != _active;
    _active = std::move(*_fetched);
    _fetched.reset();
    return changed;
}

RemoteConfigInfo LocalRemoteConfig::Info() const {
    nlohmann::ordered_json args;
    args["lastFetchStatus"] = ToString(_info.LastFetchStatus);
    args["lastFetchFailureReason"] = ToString(_info.LastFetchFailureReason);
    _journal->Record("RemoteConfig.Info", std::move(args));
    return _info;
}

RemoteConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
    RemoteConfigValue value;
    if (auto found = _active.find(std::string(key)); found != _active.end()) {
        value = RemoteConfigValue(*found, ValueSource::RemoteValue);
    } else if (auto fallback = _defaults.find(key); fallback != _defaults.end()) {
        value = RemoteConfigValue(fallback->second, ValueSource::DefaultValue);
    }
    // A key found in neither map is journalled as well, with the value and source of a
    // default-built RemoteConfigValue.
    nlohmann::ordered_json args;
    args["key"] = std::string(key);
    args["value"] = nlohmann::ordered_json(value.Json());
    args["source"] = ToString(value.Source());
    _journal->Record("RemoteConfig.GetValue", std::move(args));
    return value;
}

}  // namespace engine::services
