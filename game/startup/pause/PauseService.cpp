/*
 * Turns pausing into holding one time-scale request of zero in _pause, and unpausing into
 * disposing it.
 */
#include "game/startup/pause/PauseService.h"

#include <utility>

namespace qf {

PauseService::PauseService(std::shared_ptr<ITimeScaleService> timeScale) : _timeScale(std::move(timeScale)) {}

void PauseService::Pause() {
    // A second request would overwrite the first without disposing it.
    if (IsPaused()) return;
    _pause = _timeScale->Request(TimeScaleLayer::Pause, 0.0f);
}

void PauseService::Unpause() {
    if (!_pause) return;
    _pause->Dispose();
    _pause.reset();
}

}  // namespace qf
