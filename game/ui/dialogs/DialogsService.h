#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Handle.h"
#include "engine/task/Task.h"
#include "game/foundation/container/IViewPool.h"
#include "game/foundation/scopes/IDisposer.h"
#include "game/ui/dialogs/DialogsView.h"
#include "game/ui/dialogs/IDialogsService.h"

namespace qf {

// Shows the box, then per page: types it, lets a first tap of the forward button finish the
// typing and the next one turn the page (a tap after the typing has ended turns it at once),
// and hides the box after the last page. The box comes from the pool on first use, owned by the
// service's scope, and is kept for the rest of the run.
class DialogsService final : public IDialogsService,
                             public engine::di::IInitializable,
                             public std::enable_shared_from_this<DialogsService> {
  public:
    using Interfaces = std::tuple<IDialogsService, engine::di::IInitializable>;

    DialogsService(std::shared_ptr<IViewPool<DialogsView>> viewPool, std::shared_ptr<IDisposer> disposer);

    engine::task::Task<> DisplayDialog(std::vector<std::string> dialogPages,
                                       DialogCharacterPosition position) override;
    bool Showing() const override { return _showing; }
    void Initialize() override {}

  private:
    engine::scene::Handle<DialogsView> View();
    engine::task::Task<engine::rx::Unit> NextForwardClick(DialogsView& view) const;

    std::shared_ptr<IViewPool<DialogsView>> _viewPool;
    std::shared_ptr<IDisposer> _disposer;
    engine::scene::Handle<DialogsView> _spawnedView;
    bool _showing = false;
};

}  // namespace qf
