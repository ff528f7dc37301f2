#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "game/foundation/dispatcher/IDispatcher.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/time/ICountdownTimer.h"
#include "game/foundation/time/ICountdownTimerFactory.h"
#include "game/persistence/savegame/ISavegameService.h"

namespace qf {

// Saves when the root context starts, on application pause and quit, every minute of unscaled
// time since the last of these saves or the last resume, and when the root scope ends.
class SavegameSaveScheduler : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    static constexpr double SaveIntervalInSeconds = 60.0;

    SavegameSaveScheduler(std::shared_ptr<ISavegameService> savegameService,
                          std::shared_ptr<IDispatcher> dispatcher, std::shared_ptr<IDisposer> disposer,
                          std::shared_ptr<ICountdownTimerFactory> timerFactory);

    void Initialize() override;

  private:
    std::shared_ptr<ISavegameService> _savegameService;
    std::shared_ptr<IDispatcher> _dispatcher;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ICountdownTimer> _timer;
};

}  // namespace qf
