#include "game/startup/pause/PauseService.h"

#include "engine/loop/FrameLoop.h"

namespace qf {

void PauseService::Pause() {
    if (_isPaused) return;
    auto& loop = engine::loop::FrameLoop::Current();
    _previousTimeScale = loop.TimeScale();
    loop.SetTimeScale(0.0f);
    _isPaused = true;
}

void PauseService::Unpause() {
    if (!_isPaused) return;
    engine::loop::FrameLoop::Current().SetTimeScale(_previousTimeScale);
    _isPaused = false;
}

}  // namespace qf
