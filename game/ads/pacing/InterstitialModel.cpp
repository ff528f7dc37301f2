/*
 * Paces interstitials at level starts: TryPlayLevelStartInterstitial counts the start in the
 * persistence, then goes through the purchase, availability, time and interval checks before it
 * plays an ad. Initialize ties the persisted state to the session number, so it has to run before
 * the first start of a session is counted. The time of the last successful ad is held in the model
 * and feeds IsTooSoon.
 */
#include "game/ads/pacing/InterstitialModel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "game/startup/backend/RemoteConfigKeys.h"

namespace qf {

InterstitialModel::InterstitialModel(std::shared_ptr<IInterstitialPersistence> persistence,
                                     std::shared_ptr<IapSavegame> purchases,
                                     std::shared_ptr<IAnalyticsPersistence> analyticsPersistence,
                                     std::shared_ptr<IAdService> adService,
                                     std::shared_ptr<IRemoteConfigService> remoteConfig,
                                     std::shared_ptr<ITimeProvider> timeProvider,
                                     std::shared_ptr<IDisposer> disposer)
    : _persistence(std::move(persistence)),
      _purchases(std::move(purchases)),
      _analyticsPersistence(std::move(analyticsPersistence)),
      _adService(std::move(adService)),
      _remoteConfig(std::move(remoteConfig)),
      _timeProvider(std::move(timeProvider)),
      _disposer(std::move(disposer)) {
    if (!_persistence || !_purchases || !_analyticsPersistence || !_adService || !_remoteConfig ||
        !_timeProvider || !_disposer) {
        throw std::invalid_argument("InterstitialModel dependencies");
    }
}

void InterstitialModel::Initialize() {
    _disposer->Add(
        _analyticsPersistence->SessionNumber()->Subscribe([persistence = _persistence](int session) {
            // The same number means the session goes on, as when the model is built again within
            // it, so its count is kept.
            if (session == persistence->LastSessionNumber()) return;
            persistence->SetLastSessionNumber(session);
            persistence->ResetInterstitials();
        }));
}

bool InterstitialModel::IsTooSoon() const {
    if (!_lastInterstitialTime) return false;
    // A negative remote value means no minimum, not a wait into the past.
    const int minimum = std::max(0, _remoteConfig->GetInt(RemoteConfigKeys::InterstitialsTimeInterval));
    // With a minimum of 60, 59.9 seconds is too soon and 60 is enough.
    return (_timeProvider->UtcNow() - *_lastInterstitialTime).TotalSeconds() < minimum;
}

bool InterstitialModel::IsDue(int levelStartCount) const {
    const int interval = _remoteConfig->GetInt(RemoteConfigKeys::InterstitialShowInterval);
    // An interval of 0 or less is never due.
    if (interval <= 0) return false;
    // With interval 3 the starts 3, 6 and 9 are due; with interval 1 the first start is still left
    // out and 2, 3, 4 follow.
    return levelStartCount >= 2 && levelStartCount % interval == 0;
}

engine::task::Task<> InterstitialModel::TryPlayLevelStartInterstitial() {
    const int count = _persistence->SessionLevelStartCount() + 1;
    // Stored before the checks, so a start without an ad still counts towards the interval.
    _persistence->SetSessionLevelStartCount(count);
    if (_purchases->NoAdsEnabled || !_adService->IsInterstitialAvailable()->Value() || IsTooSoon()) co_return;
    if (!IsDue(count)) co_return;
    // The model outlives the play even when its savegame context is replaced meanwhile.
    auto self = shared_from_this();
    auto play = _adService->PlayInterstitial(AdPlacement::LevelStartInterstitial);
    const AdResult result = co_await play;
    // The wait runs from the moment a successful play has answered; a failed one leaves the time
    // alone.
    if (result == AdResult::Success) self->_lastInterstitialTime = self->_timeProvider->UtcNow();
}

}  // namespace qf
