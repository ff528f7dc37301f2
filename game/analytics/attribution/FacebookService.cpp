/*
 * Starts the social SDK and, from its completion callback, reports the activation and passes on
 * the consent. An SDK that is already running only gets the activation call.
 */
#include "game/analytics/attribution/FacebookService.h"

#include <stdexcept>

#include "engine/services/Services.h"

namespace qf {

FacebookService::FacebookService(std::shared_ptr<IPreferencesManager> preferencesManager,
                                 std::shared_ptr<ILogger> logger)
    : FacebookService(std::move(preferencesManager), std::move(logger),
                      engine::services::Services::SocialSdk()) {}

FacebookService::FacebookService(std::shared_ptr<IPreferencesManager> preferencesManager,
                                 std::shared_ptr<ILogger> logger,
                                 std::shared_ptr<engine::services::ISocialSdk> socialSdk)
    : _preferencesManager(std::move(preferencesManager)),
      _logger(logger->SetTag("Facebook")),
      _socialSdk(std::move(socialSdk)) {
    // The logger needs to be non-null too, since the initializer list above already calls SetTag
    // on it.
    if (!_socialSdk) throw std::invalid_argument("socialSdk");
}

void FacebookService::Initialize() {
    if (_socialSdk->IsInitialized()) {
        _socialSdk->ActivateApp();
        return;
    }
    // The callback may outlive this service; it holds what it needs itself.
    _socialSdk->Init(
        [weak = weak_from_this(), sdk = _socialSdk, preferences = _preferencesManager, logger = _logger] {
            // The callback receives no result, so the SDK itself is asked whether the start
            // worked.
            if (!sdk->IsInitialized()) {
                logger->Error("Failed to Initialize the Facebook SDK");
                return;
            }
            sdk->ActivateApp();
            // Consent is read when the callback runs, not when Initialize was called.
            sdk->SetAdvertiserTrackingEnabled(preferences->GdprAccepted());
            // The weak pointer does not keep the service alive; if it is gone, only the flag is
            // skipped.
            if (auto self = weak.lock()) self->_isInitialized = true;
        });
}

}  // namespace qf
