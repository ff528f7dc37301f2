#pragma once

#include <memory>
#include <tuple>

#include "game/foundation/time/ITimeScaleService.h"
#include "game/startup/pause/IPauseService.h"

namespace qf {

// Pauses with a request of its own to the time-scale owner; unscaled time and the UI go on, and
// a slow motion under the pause is there again when it ends.
class PauseService : public IPauseService {
  public:
    using Interfaces = std::tuple<IPauseService>;

    explicit PauseService(std::shared_ptr<ITimeScaleService> timeScale);

    // A reset of the time scale ends the pause request, and with it the pause.
    bool IsPaused() const override { return _pause && !_pause->IsDisposed(); }
    void Pause() override;
    void Unpause() override;

  private:
    std::shared_ptr<ITimeScaleService> _timeScale;
    std::shared_ptr<ITimeScaleRequest> _pause;
};

}  // namespace qf
