#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/services/IAnalytics.h"
#include "game/analytics/IAnalyticsConfig.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ICountdownTimer.h"
#include "game/foundation/time/ICountdownTimerFactory.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/persistence/analytics/IAnalyticsPersistence.h"
#include "game/persistence/savegame/ISavegameService.h"

namespace qf {

// Counts play sessions: the first launch, and every return after the player was away for the
// session timeout and then stayed the minimum time, start a new one.
class SessionTrackingModel : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;
    using Inject = engine::di::Deps<IAnalyticsService, IAnalyticsPersistence, IAnalyticsConfig, ITimeProvider,
                                    ISavegameService, IDispatcher, IDisposer, ICountdownTimerFactory>;

    // Over the analytics backend chosen at start.
    SessionTrackingModel(std::shared_ptr<IAnalyticsService> analyticsService,
                         std::shared_ptr<IAnalyticsPersistence> analyticsPersistence,
                         std::shared_ptr<IAnalyticsConfig> config,
                         std::shared_ptr<ITimeProvider> timeProvider,
                         std::shared_ptr<ISavegameService> savegameService,
                         std::shared_ptr<IDispatcher> dispatcher, std::shared_ptr<IDisposer> disposer,
                         std::shared_ptr<ICountdownTimerFactory> countdownTimerFactory);
    SessionTrackingModel(std::shared_ptr<IAnalyticsService> analyticsService,
                         std::shared_ptr<IAnalyticsPersistence> analyticsPersistence,
                         std::shared_ptr<IAnalyticsConfig> config,
                         std::shared_ptr<ITimeProvider> timeProvider,
                         std::shared_ptr<ISavegameService> savegameService,
                         std::shared_ptr<IDispatcher> dispatcher, std::shared_ptr<IDisposer> disposer,
                         std::shared_ptr<ICountdownTimerFactory> countdownTimerFactory,
                         std::shared_ptr<engine::services::IAnalytics> backendAnalytics);

    void Initialize() override;

  private:
    void OnApplicationPause(bool paused);
    void OnReturnedToApp();

    std::shared_ptr<IAnalyticsService> _analyticsService;
    std::shared_ptr<IAnalyticsPersistence> _analyticsPersistence;
    std::shared_ptr<IAnalyticsConfig> _config;
    std::shared_ptr<ITimeProvider> _timeProvider;
    std::shared_ptr<ISavegameService> _savegameService;
    std::shared_ptr<IDispatcher> _dispatcher;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<engine::services::IAnalytics> _backendAnalytics;
    // The minimum stay after a return, on real time: a slowed or paused game still counts the
    // time the player is there.
    std::shared_ptr<ICountdownTimer> _returnTimer;
    bool _isInSession = false;
};

}  // namespace qf
