#pragma once

#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/foundation/scopes/ITransientDisposer.h"
#include "game/ui/panels/PanelPresenter.h"
#include "game/ui/toasts/IToasterMessageModel.h"
#include "game/ui/toasts/ToasterMessageView.h"

namespace qf {

// Shows the model's toasts one at a time: slide in, hold for the toast's seconds of game time,
// slide out. A new request cancels the waits of the toast on screen and stops its animations,
// then starts again from the left edge with the new text. A toast takes no input-blocker id and
// raises no panel events. It counts as animating from the request to the end of the last toast
// that was not replaced, so the base open and close (Close, CloseAllPanelsAndOpen) leave a
// running toast alone.
class ToasterMessagePresenter final : public PanelPresenter<ToasterMessageView> {
  public:
    ToasterMessagePresenter(std::shared_ptr<engine::di::Container> container,
                            std::shared_ptr<IDisposer> disposer, std::shared_ptr<IToasterMessageModel> model);

    void Initialize() override;

  protected:
    void InitializeView() override {}

  private:
    void OnShow(const ToasterMessageData& data);
    engine::task::Task<> Show(std::string message, float secondsDuration,
                              engine::task::CancellationToken token);

    std::shared_ptr<IToasterMessageModel> _model;
    std::shared_ptr<ITransientDisposer> _transientDisposer;
};

}  // namespace qf
