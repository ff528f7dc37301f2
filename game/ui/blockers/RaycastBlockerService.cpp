/*
 * Turns a list of held ids into the visibility of one overlay. Block, Remove and ClearAll change
 * the list and then call UpdateView, which shows the overlay if the list has entries and hides it
 * otherwise.
 */
#include "game/ui/blockers/RaycastBlockerService.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace qf {

RaycastBlockerService::RaycastBlockerService(std::shared_ptr<RaycastBlockerView> view,
                                             std::shared_ptr<ILogger> logger)
    : _view(view.get()) {
    if (!view) throw std::invalid_argument("view");
    if (!logger) throw std::invalid_argument("logger");
    _logger = logger->SetTag("RaycastBlocker");
    _logger->SetIsEnabled(false);
    // Enough for every panel animating at once: holding ids never allocates.
    _blockerIds.reserve(16);
    // Nothing is held yet, so this hides an overlay that was authored visible.
    UpdateView();
}

int RaycastBlockerService::Block() {
    // Two calls on a new service return 0 and 1; after Remove(0) the overlay stays up for 1, and
    // Remove(1) hides it.
    const int blockerId = _nextBlockerId++;
    _blockerIds.push_back(blockerId);
    UpdateView();
    return blockerId;
}

void RaycastBlockerService::Remove(int blockerId) {
    if (auto it = std::find(_blockerIds.begin(), _blockerIds.end(), blockerId); it != _blockerIds.end())
        _blockerIds.erase(it);
    UpdateView();
}

void RaycastBlockerService::ClearAll() {
    _blockerIds.clear();
    UpdateView();
}

void RaycastBlockerService::UpdateView() {
    if (RaycastBlockerView* view = _view.Get()) view->SetVisible(IsBlocked());
}

}  // namespace qf
