/*
 * Serves integer settings from the device preferences and refreshes those preferences from the
 * remote configuration. Initialize starts a chain of coroutines that set defaults, apply settings,
 * fetch and finally copy the accepted values into the preferences. GetInt never asks the remote
 * library: it reads the preferences and falls back to the advertisement config's value. The
 * coroutines hold the service only weakly, so it may be destroyed while they wait.
 */
#include "game/startup/backend/FirebaseRemoteConfigService.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "game/startup/backend/RemoteConfigKeys.h"

namespace qf {

// The remote config handle is taken once, here, so the backend must have been set up before this
// object is built. A null handle is accepted and turns Initialize and LogLastFetchStatus into
// no-ops, while GetInt keeps working.
FirebaseRemoteConfigService::FirebaseRemoteConfigService(
    std::shared_ptr<IFirebaseService> firebaseService,
    std::shared_ptr<IAdvertisementConfig> advertisementConfig,
    std::shared_ptr<IPreferencesManager> preferencesManager,
    std::shared_ptr<IEnvironmentProvider> environmentProvider, std::shared_ptr<ILogger> logger)
    : _defaultValues{{std::string(RemoteConfigKeys::InterstitialShowInterval), ValueType::Integer,
                      advertisementConfig->InterstitialsShowInterval()},
                     {std::string(RemoteConfigKeys::InterstitialsTimeInterval), ValueType::Integer,
                      advertisementConfig->InterstitialsTimeIntervalInSeconds()},
                     {std::string(RemoteConfigKeys::InterstitialUnlockLevel), ValueType::Integer,
                      advertisementConfig->InterstitialsUnlockLevel()}},
      _remoteConfig(firebaseService->RemoteConfig()),
      _preferencesManager(std::move(preferencesManager)),
      _environmentProvider(std::move(environmentProvider)),
      _logger(logger->SetTag("RemoteConfig")) {}

std::string FirebaseRemoteConfigService::PreferenceKey(std::string_view keyName) {
    return std::string(RemoteConfigKeys::PreferencePrefix) + std::string(keyName);
}

// Only keys listed in the constructor are known; another one throws. The returned reference points
// into _defaultValues.
const FirebaseRemoteConfigService::DefaultValue& FirebaseRemoteConfigService::Find(
    std::string_view keyName) const {
    for (const auto& entry : _defaultValues) {
        if (entry.Key == keyName) return entry;
    }
    throw std::out_of_range("The given key '" + std::string(keyName) +
                            "' was not present in the dictionary.");
}

// Find runs first, so an unknown key throws even if a preference is stored under it.
int FirebaseRemoteConfigService::GetInt(std::string_view keyName) const {
    const auto& entry = Find(keyName);
    return _preferencesManager->GetInt(PreferenceKey(keyName), entry.Value);
}

void FirebaseRemoteConfigService::Initialize() {
    if (!_remoteConfig) return;

    engine::services::RemoteConfigSettings settings;
    if (_environmentProvider->IsDebugBuild()) {
        settings.MinimumFetchIntervalInMilliseconds = DebugMinimumFetchIntervalInMilliseconds;
        settings.FetchTimeoutInMilliseconds = 0;
    } else {
        settings = _remoteConfig->ConfigSettings();
    }
    // With a built-in value of 120 and a stored 90, the library gets 90 as its default. A key the
    // backend does not set then yields 90 again, not 120.
    std::map<std::string, nlohmann::json> defaults;
    for (const auto& entry : _defaultValues) defaults[entry.Key] = GetInt(entry.Key);

    // weak_from_this needs the service to be owned by a shared_ptr; otherwise the lock after the
    // settings step fails and no fetch starts.
    InitializeAsync(weak_from_this(), _remoteConfig, settings, std::move(defaults)).Forget();
}

engine::task::Task<> FirebaseRemoteConfigService::InitializeAsync(
    std::weak_ptr<FirebaseRemoteConfigService> weak,
    std::shared_ptr<engine::services::IRemoteConfig> remoteConfig,
    engine::services::RemoteConfigSettings settings, std::map<std::string, nlohmann::json> defaults) {
    // Neither outcome is examined: a library that refuses defaults or settings still fetches.
    auto setDefaults = remoteConfig->SetDefaultsAsync(std::move(defaults));
    try {
        co_await setDefaults;
    } catch (const std::exception&) {
    }
    auto setSettings = remoteConfig->SetConfigSettingsAsync(settings);
    try {
        co_await setSettings;
    } catch (const std::exception&) {
    }

    auto self = weak.lock();
    if (!self) co_return;
    // Set before the fetch begins: IsInitialized says that defaults and settings have been
    // attempted, not that fetched values have arrived.
    self->_isInitialized = true;
    FetchAsync(weak, remoteConfig).Forget();
}

engine::task::Task<> FirebaseRemoteConfigService::FetchAsync(
    std::weak_ptr<FirebaseRemoteConfigService> weak,
    std::shared_ptr<engine::services::IRemoteConfig> remoteConfig) {
    auto fetch = remoteConfig->FetchAndActivateAsync();
    try {
        co_await fetch;
    } catch (const std::exception&) {
        // Offline, throttled or cancelled: the stored copies stay as they are.
        co_return;
    }
    if (auto self = weak.lock()) self->StoreFetchedValues();
}

void FirebaseRemoteConfigService::StoreFetchedValues() {
    for (const auto& entry : _defaultValues) {
        if (entry.Type != ValueType::Integer) continue;
        auto value = _remoteConfig->GetValue(entry.Key);
        // An empty number means the value does not read as an integer. 4294967297 does, but a cast
        // to 32 bits would make it 1, so the range check refuses it. A refused key is skipped and
        // the others are still stored.
        auto number = value.LongValue();
        // A value cut to 32 bits would be some other number entirely; the last good one is safer.
        if (!number || *number < std::numeric_limits<int>::min() ||
            *number > std::numeric_limits<int>::max()) {
            _logger->Warning("Refused the remote value " + entry.Key + " = " + value.StringValue() +
                             ": not a 32-bit integer; keeping " + std::to_string(GetInt(entry.Key)));
            continue;
        }
        _preferencesManager->SetInt(PreferenceKey(entry.Key), static_cast<int>(*number));
    }
}

void FirebaseRemoteConfigService::LogLastFetchStatus() {
    if (!_remoteConfig) return;
    const auto info = _remoteConfig->Info();
    switch (info.LastFetchStatus) {
        case engine::services::FetchStatus::Success:
            // Activation is started and not awaited; this method copies nothing into the
            // preferences.
            _remoteConfig->ActivateAsync().Forget();
            break;
        case engine::services::FetchStatus::Failure:
            static_cast<void>(info.LastFetchFailureReason);
            break;
        case engine::services::FetchStatus::Pending:
            break;
    }
}

}  // namespace qf
