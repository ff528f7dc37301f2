#pragma once

#include <tuple>

#include "game/startup/pause/IPauseService.h"

namespace qf {

// Pauses through the time scale of the current frame loop; unscaled time and the UI go on.
class PauseService : public IPauseService {
  public:
    using Interfaces = std::tuple<IPauseService>;

    bool IsPaused() const override { return _isPaused; }
    void Pause() override;
    // Brings back the scale in force before the pause, whatever it was set to meanwhile.
    void Unpause() override;

  private:
    float _previousTimeScale = 1.0f;
    bool _isPaused = false;
};

}  // namespace qf
