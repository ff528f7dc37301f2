/*
 * Takes over its two dependencies and rejects a null one with std::invalid_argument, so a
 * presenter that exists was given both.
 */
#include "game/startup/scenes/LoadingScreenPresenter.h"

#include <stdexcept>
#include <utility>

namespace qf {

LoadingScreenPresenter::LoadingScreenPresenter(
    std::shared_ptr<LoadingScreenView> view, std::shared_ptr<ISceneManagementService> sceneManagementService)
    : _view(std::move(view)), _sceneManagementService(std::move(sceneManagementService)) {
    if (!_view) throw std::invalid_argument("view");
    if (!_sceneManagementService) throw std::invalid_argument("sceneManagementService");
}

}  // namespace qf
