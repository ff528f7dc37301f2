/*
 * Opens the elevator door when the level's goal stream yields true; values of false are filtered
 * out before they reach the view.
 */
#include "game/gameplay/elevator/ElevatorPresenter.h"

#include "engine/rx/Operators.h"
#include "game/foundation/scopes/DisposerExtensions.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/gameplay/elevator/ElevatorView.h"
#include "game/gameplay/level/ILevelModel.h"

namespace qf {

ElevatorPresenter::ElevatorPresenter(std::shared_ptr<ElevatorView> view,
                                     std::shared_ptr<ILevelModel> levelModel,
                                     std::shared_ptr<IDisposer> disposer)
    : _levelModel(std::move(levelModel)), _disposer(std::move(disposer)), _view(view.get()) {}

void ElevatorPresenter::Initialize() {
    auto opened =
        engine::rx::Where(_levelModel->GoalCompleted(), [](const bool& completed) { return completed; });
    // The callback captures a copy of the handle, not this, and tests it on each call in case the
    // view is gone by then.
    AddTo(opened->Subscribe([view = _view](const bool&) {
        if (view) view->OpenDoor();
    }),
          *_disposer);
}

}  // namespace qf
