#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/task/Task.h"

namespace engine::services {

enum class FetchStatus : int { Success, Failure, Pending };
enum class FetchFailureReason : int { Invalid, Throttled, Error };
enum class ValueSource : int { StaticValue, DefaultValue, RemoteValue };

const char* ToString(FetchStatus status);
const char* ToString(FetchFailureReason reason);
const char* ToString(ValueSource source);

struct RemoteConfigSettings {
    std::uint64_t MinimumFetchIntervalInMilliseconds = 12 * 60 * 60 * 1000;
    std::uint64_t FetchTimeoutInMilliseconds = 30 * 1000;

    bool operator==(const RemoteConfigSettings&) const = default;
};

struct RemoteConfigInfo {
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    // Only meaningful after a failed fetch.
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
    std::optional<std::chrono::system_clock::time_point> FetchTime;
};

// One configuration value as the backend holds it: whatever JSON the remote side sent (numbers
// may also arrive as text) and where it came from.
class RemoteConfigValue {
  public:
    RemoteConfigValue() = default;
    RemoteConfigValue(nlohmann::json value, ValueSource source) : _value(std::move(value)), _source(source) {}

    // The value as a 64-bit integer: an integral JSON number or a decimal integer text. Nullopt for
    // anything else, including numbers beyond 64 bits, fractions, booleans and a missing value.
    std::optional<std::int64_t> LongValue() const;
    std::string StringValue() const;
    ValueSource Source() const { return _source; }
    const nlohmann::json& Json() const { return _value; }

  private:
    nlohmann::json _value;
    ValueSource _source = ValueSource::StaticValue;
};

// Why a fetch task faulted.
class RemoteConfigFetchError : public std::runtime_error {
  public:
    RemoteConfigFetchError(FetchFailureReason reason, const std::string& message)
        : std::runtime_error(message), _reason(reason) {}
    FetchFailureReason Reason() const { return _reason; }

  private:
    FetchFailureReason _reason;
};

// The backend's remote configuration: defaults set by the game, values fetched from the remote side
// and activated. Tasks complete on the main thread, in a later frame when the stand-in is scripted
// with latency.
class IRemoteConfig {
  public:
    virtual ~IRemoteConfig() = default;

    virtual task::Task<> SetDefaultsAsync(std::map<std::string, nlohmann::json> defaults) = 0;
    virtual RemoteConfigSettings ConfigSettings() const = 0;
    virtual task::Task<> SetConfigSettingsAsync(RemoteConfigSettings settings) = 0;
    // True when the fetch activated values that differ from the active ones. A failed fetch faults
    // with RemoteConfigFetchError; a cancelled one ends cancelled.
    virtual task::Task<bool> FetchAndActivateAsync() = 0;
    virtual task::Task<bool> ActivateAsync() = 0;
    virtual RemoteConfigInfo Info() const = 0;
    // The active remote value, else the default, else an empty static value.
    virtual RemoteConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace engine::services
