#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/IRemoteConfig.h"
#include "engine/services/Journal.h"

namespace engine::services {

enum class FetchOutcome : int { Success, Failure, Canceled };

const char* ToString(FetchOutcome outcome);
std::optional<FetchOutcome> ParseFetchOutcome(std::string_view name);

// How the next fetch goes, asked of the owner at each fetch so a test can change it in between.
struct FetchPlan {
    FetchOutcome Outcome = FetchOutcome::Success;
    int LatencyFrames = 0;
};

// The remote configuration of the local backend. A fetch reads the remote values (a JSON object of
// key -> value) from its source; a source that yields no object fails the fetch like a network
// error would. Throttling follows the minimum fetch interval against the journal's clock. Every
// call is journalled under "RemoteConfig.*".
class LocalRemoteConfig : public IRemoteConfig, public std::enable_shared_from_this<LocalRemoteConfig> {
  public:
    using ValuesSource = std::function<std::optional<nlohmann::json>()>;

    LocalRemoteConfig(std::shared_ptr<IJournal> journal, std::function<FetchPlan()> plan, ValuesSource values,
                      UtcClock clock);

    task::Task<> SetDefaultsAsync(std::map<std::string, nlohmann::json> defaults) override;
    RemoteConfigSettings ConfigSettings() const override;
    task::Task<> SetConfigSettingsAsync(RemoteConfigSettings settings) override;
    task::Task<bool> FetchAndActivateAsync() override;
    task::Task<bool> ActivateAsync() override;
    RemoteConfigInfo Info() const override;
    RemoteConfigValue GetValue(std::string_view key) const override;

  private:
    static task::Task<bool> Fetch(std::shared_ptr<LocalRemoteConfig> self, FetchPlan plan);
    bool Activate();

    std::shared_ptr<IJournal> _journal;
    std::function<FetchPlan()> _plan;
    ValuesSource _values;
    UtcClock _clock;

    std::map<std::string, nlohmann::json, std::less<>> _defaults;
    RemoteConfigSettings _settings;
    RemoteConfigInfo _info;
    std::optional<nlohmann::json> _fetched;
    nlohmann::json _active = nlohmann::json::object();
    std::optional<std::chrono::system_clock::time_point> _lastSuccessfulFetch;
};

}  // namespace engine::services
