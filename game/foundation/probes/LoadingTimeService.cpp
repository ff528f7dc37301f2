/*
 * Reports the clock reading less the paused span to analytics, so Setup must run before the first
 * SetLoaded, and UnPause must follow Pause.
 */
#include "game/foundation/probes/LoadingTimeService.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/loop/FrameLoop.h"

namespace qf {

LoadingTimeService::LoadingTimeService()
    : LoadingTimeService(
          [] { return static_cast<float>(engine::loop::FrameLoop::Current().RealtimeSinceStartup()); }) {}

LoadingTimeService::LoadingTimeService(Clock realtimeSinceStartup) : _clock(std::move(realtimeSinceStartup)) {
    if (!_clock) throw std::invalid_argument("realtimeSinceStartup");
}

void LoadingTimeService::Setup(std::shared_ptr<ILogger> logger,
                               std::shared_ptr<IAnalyticsService> analyticsService) {
    // Both checks come before the assignments, so a null argument leaves the members unchanged.
    if (!logger) throw std::invalid_argument("logger");
    if (!analyticsService) throw std::invalid_argument("analyticsService");
    _logger = logger->SetTag("LoadingTimeService");
    _analyticsService = std::move(analyticsService);
}

void LoadingTimeService::Pause() { _pausedTime = _clock(); }

// Turns the stored pause start into a length: paused at 4 s and resumed at 10 s leaves 6, so
// SetLoaded at 15 s reports 9.
void LoadingTimeService::UnPause() { _pausedTime = _clock() - _pausedTime; }

void LoadingTimeService::SetLoaded() {
    if (_wasTracked) return;
    if (!_analyticsService) throw std::logic_error("LoadingTimeService.SetLoaded called before Setup");
    const float seconds = _clock() - _pausedTime;
    _analyticsService->StartUpLoadingTime(seconds);
    // Set after the report, so if that throws, a later call can try again.
    _wasTracked = true;
}

}  // namespace qf
