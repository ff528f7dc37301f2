/*
 * Saves once at start-up, then ties further saves to application events, a countdown and the end
 * of the scope. Pause, quit and expiry share one handler that saves and restarts the countdown,
 * while resuming only restarts it. Initialize wires all this and starts the first countdown last.
 */
#include "game/persistence/savegame/SavegameSaveScheduler.h"

#include <stdexcept>

#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

SavegameSaveScheduler::SavegameSaveScheduler(std::shared_ptr<ISavegameService> savegameService,
                                             std::shared_ptr<IDispatcher> dispatcher,
                                             std::shared_ptr<IDisposer> disposer,
                                             std::shared_ptr<ICountdownTimerFactory> timerFactory)
    : _savegameService(std::move(savegameService)),
      _dispatcher(std::move(dispatcher)),
      _disposer(std::move(disposer)) {
    if (!_savegameService) throw std::invalid_argument("savegameService");
    if (!_dispatcher) throw std::invalid_argument("dispatcher");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!timerFactory) throw std::invalid_argument("timerFactory");
    _timer = timerFactory->Create(TimeType::Unscaled, _disposer);
}

void SavegameSaveScheduler::Initialize() {
    _savegameService->Save();

    // The handlers hold what they use, not this scheduler: the scope may outlive it.
    const std::weak_ptr<ICountdownTimer> weakTimer = _timer;
    // A strong reference could keep the timer alive through its own OnExpire subscription. Once
    // the timer is gone, lock() gives null and the restart is skipped.
    const auto restartTimer = [weakTimer] {
        if (auto timer = weakTimer.lock()) timer->StartFromNow(SaveIntervalInSeconds);
    };
    const auto saveAndRestart = [service = _savegameService, restartTimer](const auto&) {
        service->Save();
        restartTimer();
    };
    AddTo(_dispatcher->OnApplicationPauseEnter()->Subscribe(saveAndRestart), _disposer);
    AddTo(_dispatcher->OnApplicationQuit()->Subscribe(saveAndRestart), _disposer);
    AddTo(_timer->OnExpire()->Subscribe(saveAndRestart), _disposer);
    // Time counted before or during the pause is dropped: after a resume the full 60 seconds run
    // again.
    AddTo(_dispatcher->OnApplicationPauseExit()->Subscribe([restartTimer](const auto&) { restartTimer(); }),
          _disposer);
    // The captured service pointer keeps the service alive until this last save has run.
    OnDisposal(_disposer, [service = _savegameService] { service->Save(); });

    restartTimer();
}

}  // namespace qf
