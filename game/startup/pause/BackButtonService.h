#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "engine/rx/Subject.h"
#include "game/startup/pause/IBackButtonService.h"

namespace qf {

// The back key never navigates inside the game: it announces itself and sends the app to the
// background, as phones do with their home screen.
class BackButtonService : public IBackButtonService, public engine::di::ITickable {
  public:
    using Interfaces = std::tuple<IBackButtonService, engine::di::ITickable>;

    engine::rx::Observable<engine::rx::Unit> OnBackButtonPressed() const override {
        return _onBackButtonPressed;
    }

    // Reads the back key of the current input; a run without input has no back key.
    void Tick() override;

  private:
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _onBackButtonPressed =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
};

}  // namespace qf
