/*
 * Turns pauses and resumes of the app into a count of play sessions. A resume starts a timer for
 * the minimum stay, and its expiry compares the time since the saved timeout start with the
 * session timeout to decide whether a new session is counted and tracked. Pausing and saving move
 * that saved time forward only while _isInSession is true, so a stay that is still too short
 * leaves the away time intact.
 */
#include "game/analytics/session/SessionTrackingModel.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/rx/Operators.h"
#include "engine/services/Services.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

SessionTrackingModel::SessionTrackingModel(std::shared_ptr<IAnalyticsService> analyticsService,
                                           std::shared_ptr<IAnalyticsPersistence> analyticsPersistence,
                                           std::shared_ptr<IAnalyticsConfig> config,
                                           std::shared_ptr<ITimeProvider> timeProvider,
                                           std::shared_ptr<ISavegameService> savegameService,
                                           std::shared_ptr<IDispatcher> dispatcher,
                                           std::shared_ptr<IDisposer> disposer,
                                           std::shared_ptr<ICountdownTimerFactory> countdownTimerFactory)
    : SessionTrackingModel(std::move(analyticsService), std::move(analyticsPersistence), std::move(config),
                           std::move(timeProvider), std::move(savegameService), std::move(dispatcher),
                           std::move(disposer), std::move(countdownTimerFactory),
                           engine::services::Services::Backend()->Analytics()) {}

SessionTrackingModel::SessionTrackingModel(std::shared_ptr<IAnalyticsService> analyticsService,
                                           std::shared_ptr<IAnalyticsPersistence> analyticsPersistence,
                                           std::shared_ptr<IAnalyticsConfig> config,
                                           std::shared_ptr<ITimeProvider> timeProvider,
                                           std::shared_ptr<ISavegameService> savegameService,
                                           std::shared_ptr<IDispatcher> dispatcher,
                                           std::shared_ptr<IDisposer> disposer,
                                           std::shared_ptr<ICountdownTimerFactory> countdownTimerFactory,
                                           std::shared_ptr<engine::services::IAnalytics> backendAnalytics)
    : _analyticsService(std::move(analyticsService)),
      _analyticsPersistence(std::move(analyticsPersistence)),
      _config(std::move(config)),
      _timeProvider(std::move(timeProvider)),
      _savegameService(std::move(savegameService)),
      _dispatcher(std::move(dispatcher)),
      _disposer(std::move(disposer)),
      _backendAnalytics(std::move(backendAnalytics)) {
    // The checks read the members because the parameters have already been moved from. The timer
    // factory is not kept, so its parameter is checked directly.
    if (!_analyticsService) throw std::invalid_argument("analyticsService");
    if (!_analyticsPersistence) throw std::invalid_argument("analyticsPersistence");
    if (!_config) throw std::invalid_argument("config");
    if (!_timeProvider) throw std::invalid_argument("timeProvider");
    if (!_savegameService) throw std::invalid_argument("savegameService");
    if (!_dispatcher) throw std::invalid_argument("dispatcher");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!countdownTimerFactory) throw std::invalid_argument("countdownTimerFactory");
    if (!_backendAnalytics) throw std::invalid_argument("backendAnalytics");
    _returnTimer = countdownTimerFactory->Create(TimeType::Real, _disposer);
}

void SessionTrackingModel::Initialize() {
    // Rounded, not cut off, since a float can fall just short of the authored value: 0.7 minutes
    // comes to about 41999.9993 ms and is passed on as 42000.
    const double timeoutMilliseconds = static_cast<double>(_config->SessionTimeoutInMinutes()) * 60'000.0;
    _backendAnalytics->SetSessionTimeoutDuration(
        std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(timeoutMilliseconds))));

    AddTo(_returnTimer->OnExpire()->Subscribe([this](engine::rx::Unit) { OnReturnedToApp(); }), _disposer);
    // The leading false makes the launch itself run as a resume. It can start the timer at once,
    // so the expiry is subscribed first.
    AddTo(engine::rx::StartWith(_dispatcher->OnApplicationPause(), false)->Subscribe([this](bool paused) {
        OnApplicationPause(paused);
    }),
          _disposer);
    AddTo(_savegameService->OnBeforeSave()->Subscribe([this](engine::rx::Unit) {
        // Keeps the saved time recent in case the app ends without a pause. A save during the
        // minimum stay must not move it, or the time spent away would drop to almost zero before
        // it is judged.
        if (_isInSession) _analyticsPersistence->SetSessionTimeoutStartedUtc(_timeProvider->UtcNow());
    }),
          _disposer);
}

void SessionTrackingModel::OnApplicationPause(bool paused) {
    _returnTimer->Cancel();
    if (paused) {
        // Skipped for a visit shorter than the minimum stay: with a timeout of 30 minutes, 20
        // minutes away, a short look and 15 more minutes away count as about 35.
        if (_isInSession) _analyticsPersistence->SetSessionTimeoutStartedUtc(_timeProvider->UtcNow());
        _isInSession = false;
        return;
    }
    // With no session counted yet there is no return to confirm, so the minimum stay is skipped.
    if (_analyticsPersistence->SessionNumber()->Value() == 0) {
        OnReturnedToApp();
    } else {
        _returnTimer->StartFromNow(_config->SessionMinTimeInSeconds());
    }
}

void SessionTrackingModel::OnReturnedToApp() {
    const auto now = _timeProvider->UtcNow();
    // A saved time in the future, as after the device clock was set back, is pulled to now. The
    // away time is then zero and no session is counted.
    if (_analyticsPersistence->SessionTimeoutStartedUtc() > now) {
        _analyticsPersistence->SetSessionTimeoutStartedUtc(now);
    }
    const double awayMinutes = (now - _analyticsPersistence->SessionTimeoutStartedUtc()).TotalMinutes();
    if (awayMinutes >= _config->SessionTimeoutInMinutes()) {
        auto sessionNumber = _analyticsPersistence->SessionNumber();
        // Raised before the event is tracked, so whatever reads the number during that call sees
        // the new session's.
        sessionNumber->Set(sessionNumber->Value() + 1);
        _analyticsService->TrackSessionStart();
    }
    _isInSession = true;
    _analyticsPersistence->SetSessionTimeoutStartedUtc(now);
}

}  // namespace qf
