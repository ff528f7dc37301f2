#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/di/Lifecycle.h"
#include "engine/services/IRemoteConfig.h"
#include "engine/task/Task.h"
#include "game/ads/IAdvertisementConfig.h"
#include "game/foundation/device/IEnvironmentProvider.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/foundation/logging/ILogger.h"
#include "game/startup/backend/IFirebaseService.h"
#include "game/startup/backend/IRemoteConfigService.h"

namespace qf {

// The interstitial pacing values from the remote configuration. Each fetched value is copied into
// the device preferences, so it applies from the next start on, also without network.
class FirebaseRemoteConfigService : public IRemoteConfigService,
                                    public engine::di::IInitializable,
                                    public std::enable_shared_from_this<FirebaseRemoteConfigService> {
  public:
    using Interfaces = std::tuple<IRemoteConfigService, engine::di::IInitializable>;

    // Debug builds fetch at most once a minute instead of the backend's default pace.
    static constexpr std::uint64_t DebugMinimumFetchIntervalInMilliseconds = 60000;

    enum class ValueType { Integer };
    struct DefaultValue {
        std::string Key;
        ValueType Type;
        int Value;
    };

    FirebaseRemoteConfigService(std::shared_ptr<IFirebaseService> firebaseService,
                                std::shared_ptr<IAdvertisementConfig> advertisementConfig,
                                std::shared_ptr<IPreferencesManager> preferencesManager,
                                std::shared_ptr<IEnvironmentProvider> environmentProvider,
                                std::shared_ptr<ILogger> logger);

    // Hands the library the stored values as its defaults, applies the settings and starts the one
    // fetch of this run. Nothing happens while the backend is unavailable.
    void Initialize() override;

    int GetInt(std::string_view keyName) const override;
    void LogLastFetchStatus() override;
    bool IsInitialized() const override { return _isInitialized; }

    static std::string PreferenceKey(std::string_view keyName);

  private:
    static engine::task::Task<> InitializeAsync(std::weak_ptr<FirebaseRemoteConfigService> weak,
                                                std::shared_ptr<engine::services::IRemoteConfig> remoteConfig,
                                                engine::services::RemoteConfigSettings settings,
                                                std::map<std::string, nlohmann::json> defaults);
    static engine::task::Task<> FetchAsync(std::weak_ptr<FirebaseRemoteConfigService> weak,
                                           std::shared_ptr<engine::services::IRemoteConfig> remoteConfig);
    void StoreFetchedValues();

    const DefaultValue& Find(std::string_view keyName) const;

    std::vector<DefaultValue> _defaultValues;
    std::shared_ptr<engine::services::IRemoteConfig> _remoteConfig;
    std::shared_ptr<IPreferencesManager> _preferencesManager;
    std::shared_ptr<IEnvironmentProvider> _environmentProvider;
    std::shared_ptr<ILogger> _logger;
    bool _isInitialized = false;
};

}  // namespace qf
