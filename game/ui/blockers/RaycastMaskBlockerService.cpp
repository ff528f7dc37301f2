/*
 * Drives one mask overlay through a handle that is looked up on each call, so once the view is
 * gone Block and Remove do nothing and IsBlocked is false. The view's visibility is the blocked
 * state and nothing is counted: one Remove ends any number of Blocks.
 */
#include "game/ui/blockers/RaycastMaskBlockerService.h"

#include <stdexcept>

namespace qf {

RaycastMaskBlockerService::RaycastMaskBlockerService(std::shared_ptr<RaycastMaskBlockerView> view,
                                                     std::shared_ptr<ILogger> logger)
    : _view(view.get()) {
    if (!view) throw std::invalid_argument("view");
    if (!logger) throw std::invalid_argument("logger");
    _logger = logger->SetTag("RaycastMaskBlocker");
    view->SetVisible(false);
}

void RaycastMaskBlockerService::Block(engine::ui::RectTransform& position) {
    RaycastMaskBlockerView* view = _view.Get();
    if (!view) return;
    // Forget starts the mask task without awaiting it, so the overlay is shown within this call.
    view->SetMask(position).Forget();
    view->SetVisible(true);
}

void RaycastMaskBlockerService::Remove() {
    RaycastMaskBlockerView* view = _view.Get();
    if (!view) return;
    // Ends the mask task that Block left running before the overlay is hidden.
    view->CancelMask();
    view->SetVisible(false);
}

bool RaycastMaskBlockerService::IsBlocked() const {
    const RaycastMaskBlockerView* view = _view.Get();
    return view && view->Visible();
}

}  // namespace qf
