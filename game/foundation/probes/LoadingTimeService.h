#pragma once

#include <functional>
#include <memory>
#include <tuple>

#include "game/analytics/IAnalyticsService.h"
#include "game/foundation/SingletonBase.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/probes/ILoadingTimeService.h"

namespace qf {

// Measures the start-up: from process start to the first main scene, less the time the player
// spends in the consent panel. The start-up reaches it through Instance() before any container
// exists; the savegame context injects it later.
class LoadingTimeService : public SingletonBase<LoadingTimeService>, public ILoadingTimeService {
  public:
    using Interfaces = std::tuple<ILoadingTimeService>;
    // Seconds of real time since start.
    using Clock = std::function<float()>;

    // On the current frame loop's real time since start.
    LoadingTimeService();
    // On a clock of the caller's; separate instances are for tests.
    explicit LoadingTimeService(Clock realtimeSinceStartup);

    void Setup(std::shared_ptr<ILogger> logger, std::shared_ptr<IAnalyticsService> analyticsService);

    // Around the consent panel.
    void Pause();
    void UnPause();

    // Throws std::logic_error when it has to report before Setup ran.
    void SetLoaded() override;

    // The once-per-process flag; the time is reported only while it is false.
    static bool WasTracked() { return _wasTracked; }
    // Clears the flag, so each test starts as a fresh process would.
    static void ResetWasTrackedForTests() { _wasTracked = false; }

  private:
    static inline bool _wasTracked = false;

    Clock _clock;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    std::shared_ptr<ILogger> _logger;
    float _pausedTime = 0.0f;
};

}  // namespace qf
