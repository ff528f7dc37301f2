#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "game/startup/ISceneManagementService.h"
#include "game/startup/scenes/LoadingScreenView.h"

namespace qf {

// The loading scene's presenter. The loading scene only shows its own overlay while the target
// scene loads, so there is nothing to start.
class LoadingScreenPresenter : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    LoadingScreenPresenter(std::shared_ptr<LoadingScreenView> view,
                           std::shared_ptr<ISceneManagementService> sceneManagementService);

    void Initialize() override {}

    const std::shared_ptr<LoadingScreenView>& View() const { return _view; }

  private:
    std::shared_ptr<LoadingScreenView> _view;
    std::shared_ptr<ISceneManagementService> _sceneManagementService;
};

}  // namespace qf
