/*
 * Brings up the mediation SDK and publishes the moment it reports that it has started. Initialize
 * listens for that report, hands over consent, key and user id, and then requests the start. The
 * ad units wait on the resulting flag before their first load. A second small service sends the
 * audience network's data-processing options through the same ad network.
 */
#include "game/ads/max/MaxService.h"

#include <stdexcept>
#include <utility>

#include "engine/services/Services.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

MaxService::MaxService(std::shared_ptr<IMaxConfig> config,
                       std::shared_ptr<IPreferencesManager> preferencesManager,
                       std::shared_ptr<IFacebookAudienceNetworkService> audienceNetworkService,
                       std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer)
    : MaxService(std::move(config), std::move(preferencesManager), std::move(audienceNetworkService),
                 std::move(logger), std::move(disposer), engine::services::Services::AdNetwork()) {}

// The flag is registered with the disposer as it is created, so _disposer has to be initialised
// before _isInitialized.
MaxService::MaxService(std::shared_ptr<IMaxConfig> config,
                       std::shared_ptr<IPreferencesManager> preferencesManager,
                       std::shared_ptr<IFacebookAudienceNetworkService> audienceNetworkService,
                       std::shared_ptr<ILogger> logger, std::shared_ptr<IDisposer> disposer,
                       std::shared_ptr<engine::services::IAdNetwork> adNetwork)
    : _config(std::move(config)),
      _preferencesManager(std::move(preferencesManager)),
      _audienceNetworkService(std::move(audienceNetworkService)),
      _logger(logger->SetTag("MaxService")),
      _disposer(std::move(disposer)),
      _adNetwork(std::move(adNetwork)),
      _isInitialized(AddTo(std::make_shared<engine::rx::ReactiveProperty<bool>>(false), _disposer)) {
    if (!_adNetwork) throw std::invalid_argument("adNetwork");
    _logger->SetIsEnabled(false);
}

void MaxService::Initialize() {
    // Subscribed before InitializeSdk so that the report cannot come too early to be heard. The
    // handler captures the flag itself, not this object, and so keeps it alive.
    _disposer->Add(_adNetwork->OnSdkInitialized()->Subscribe(
        [isInitialized = _isInitialized](const engine::rx::Unit&) { isInitialized->Set(true); }));
    // Leaves before any setting reaches the network. The flag then stays false unless the network
    // reports a start by itself.
    if (_config->SdkKey().empty()) return;
    _audienceNetworkService->SetAdvertiserTrackingEnabled(true);
    // The player's answer in the consent panel, given before the start: ads must not be
    // personalised on a consent nobody gave.
    _adNetwork->SetHasUserConsent(_preferencesManager->GdprAccepted());
    // Key and user id are set before InitializeSdk, so the start already finds both.
    _adNetwork->SetSdkKey(_config->SdkKey());
    _adNetwork->SetUserId(_preferencesManager->UserId());
    _adNetwork->InitializeSdk();
}

void MaxService::ShowMediationDebugger() { _adNetwork->ShowMediationDebugger(); }

FacebookAudienceNetworkService::FacebookAudienceNetworkService()
    : FacebookAudienceNetworkService(engine::services::Services::AdNetwork()) {}

FacebookAudienceNetworkService::FacebookAudienceNetworkService(
    std::shared_ptr<engine::services::IAdNetwork> adNetwork)
    : _adNetwork(std::move(adNetwork)) {
    if (!_adNetwork) throw std::invalid_argument("adNetwork");
}

// The empty braces pass an empty set of options. This does not wait for the mediation start.
void FacebookAudienceNetworkService::Initialize() { _adNetwork->SetDataProcessingOptions({}); }

}  // namespace qf
