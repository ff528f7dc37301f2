/*
 * Starts the attribution SDK with the view's settings and puts the device's advertising id into
 * the preferences. Initialize builds the configuration, starts the backend and then asks for the
 * id; in the editor it does nothing. Depending on the platform, the id is stored at once or later
 * from a callback.
 */
#include "game/analytics/attribution/AdjustService.h"

#include <stdexcept>

#include "engine/services/Services.h"

namespace qf {

using engine::services::AttributionEnvironment;
using engine::services::AttributionLogLevel;

// Uses the backend that Services supplies; the other constructor takes one from the caller, for
// example a substitute.
AdjustService::AdjustService(std::shared_ptr<AdjustView> adjustView,
                             std::shared_ptr<IEnvironmentProvider> environmentProvider,
                             std::shared_ptr<IPlatformProvider> platformProvider,
                             std::shared_ptr<IPreferencesManager> preferencesManager,
                             std::shared_ptr<ILogger> logger)
    : AdjustService(std::move(adjustView), std::move(environmentProvider), std::move(platformProvider),
                    std::move(preferencesManager), std::move(logger),
                    engine::services::Services::Attribution()) {}

AdjustService::AdjustService(std::shared_ptr<AdjustView> adjustView,
                             std::shared_ptr<IEnvironmentProvider> environmentProvider,
                             std::shared_ptr<IPlatformProvider> platformProvider,
                             std::shared_ptr<IPreferencesManager> preferencesManager,
                             std::shared_ptr<ILogger> logger,
                             std::shared_ptr<engine::services::IAttribution> attribution)
    : _adjustView(std::move(adjustView)),
      _environmentProvider(std::move(environmentProvider)),
      _platformProvider(std::move(platformProvider)),
      _preferencesManager(std::move(preferencesManager)),
      _logger(logger->SetTag("Adjust")),
      _attribution(std::move(attribution)) {
    // Tests the member, not the parameter, which is null after the move. The logger has no such
    // check and must not be null, as SetTag is already called on it above.
    if (!_attribution) throw std::invalid_argument("attribution");
}

engine::services::AttributionConfig AdjustService::BuildConfig() const {
    const auto& settings = _adjustView->Adjust();
    const bool developmentBuild = _environmentProvider->IsDebugBuild();
    engine::services::AttributionConfig config;
    config.AppToken = settings.AppToken;
    config.Environment =
        developmentBuild ? AttributionEnvironment::Sandbox : AttributionEnvironment::Production;
    // True for every non-debug build, and for a debug build only when the level is Suppress. A
    // debug build with any other level gets false; the level itself is passed on unchanged below.
    config.AllowSuppressLogLevel = settings.LogLevel == AttributionLogLevel::Suppress || !developmentBuild;
    config.LogLevel = settings.LogLevel;
    config.SendInBackground = settings.SendInBackground;
    config.EventBufferingEnabled = settings.EventBuffering;
    config.LaunchDeferredDeeplink = settings.LaunchDeferredDeeplink;
    // The SDK's chatter would drown our own log.
    config.LogDelegate = [](const std::string&) {};
    return config;
}

void AdjustService::Initialize() {
    if (_platformProvider->IsEditor()) return;
    _attribution->Start(BuildConfig());
    RecordAdvertisingId();
}

// On iOS the id is read directly, after Start has been called. On Android it arrives through a
// callback, so the preference may still be unset when Initialize returns. Other platforms store
// nothing.
void AdjustService::RecordAdvertisingId() {
    if (_platformProvider->IsIos()) {
        _preferencesManager->SetAdvertisingId(_attribution->Idfa());
    } else if (_platformProvider->IsAndroid()) {
        // The callback holds its own reference to the preferences and not this, so it stays valid
        // if the service is destroyed before the id arrives.
        _attribution->RequestGoogleAdId([preferences = _preferencesManager](const std::string& id) {
            preferences->SetAdvertisingId(id);
        });
    }
}

// Asks the backend on each call and keeps no copy, so an id that appears later is picked up.
std::optional<std::string> AdjustService::AdjustId() const { return _attribution->Adid(); }

}  // namespace qf
