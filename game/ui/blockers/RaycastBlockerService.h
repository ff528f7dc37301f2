#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "engine/scene/Handle.h"
#include "game/foundation/logging/ILogger.h"
#include "game/ui/blockers/IRaycastBlockerService.h"
#include "game/ui/blockers/RaycastBlockerView.h"

namespace qf {

// Shows its overlay exactly while at least one id is held. Ids only count up within a run, so a
// late Remove of an id that ClearAll already dropped can never release a newer holder.
class RaycastBlockerService : public IRaycastBlockerService {
  public:
    using Interfaces = std::tuple<IRaycastBlockerService>;

    RaycastBlockerService(std::shared_ptr<RaycastBlockerView> view, std::shared_ptr<ILogger> logger);

    int Block() override;
    void Remove(int blockerId) override;
    void ClearAll() override;
    bool IsBlocked() const override { return !_blockerIds.empty(); }

  private:
    void UpdateView();

    // The scene owns the overlay; it may be gone before the service at shutdown.
    engine::scene::Handle<RaycastBlockerView> _view;
    std::vector<int> _blockerIds;
    int _nextBlockerId = 0;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
