/*
 * Declares the link from the level model's goal to the elevator view, made in Initialize and tied
 * to the disposer's lifetime.
 */
#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Injection.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Handle.h"

namespace qf {

class ElevatorView;
class IDisposer;
class ILevelModel;

// Opens the elevator once the level goal is reached, within the scene scope.
class ElevatorPresenter final : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;
    using Inject = engine::di::Deps<ElevatorView, ILevelModel, IDisposer>;

    ElevatorPresenter(std::shared_ptr<ElevatorView> view, std::shared_ptr<ILevelModel> levelModel,
                      std::shared_ptr<IDisposer> disposer);

    void Initialize() override;

  private:
    std::shared_ptr<ILevelModel> _levelModel;
    std::shared_ptr<IDisposer> _disposer;
    // The constructor receives a shared_ptr but keeps only this handle, so it has to be tested
    // before use.
    engine::scene::Handle<ElevatorView> _view;
};

}  // namespace qf
