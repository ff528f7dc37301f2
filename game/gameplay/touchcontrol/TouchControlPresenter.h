#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/gameplay/touchcontrol/ITouchControlModel.h"
#include "game/gameplay/touchcontrol/TouchControlView.h"

namespace qf {

// Wires the screen-wide button to the joystick model and moves the widgets after it. Every
// subscription ends with the scene.
class TouchControlPresenter final : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    TouchControlPresenter(std::shared_ptr<ITouchControlModel> model, std::shared_ptr<TouchControlView> view,
                          std::shared_ptr<IDisposer> disposer);

    void Initialize() override;

  private:
    std::shared_ptr<ITouchControlModel> _model;
    std::shared_ptr<TouchControlView> _view;
    std::shared_ptr<IDisposer> _disposer;
};

}  // namespace qf
