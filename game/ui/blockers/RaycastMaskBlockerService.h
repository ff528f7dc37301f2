#pragma once

#include <memory>
#include <tuple>

#include "engine/scene/Handle.h"
#include "game/foundation/logging/ILogger.h"
#include "game/ui/blockers/IRaycastMaskBlockerService.h"
#include "game/ui/blockers/RaycastMaskBlockerView.h"

namespace qf {

class RaycastMaskBlockerService : public IRaycastMaskBlockerService {
  public:
    using Interfaces = std::tuple<IRaycastMaskBlockerService>;

    RaycastMaskBlockerService(std::shared_ptr<RaycastMaskBlockerView> view, std::shared_ptr<ILogger> logger);

    void Block(engine::ui::RectTransform& position) override;
    // Also stops a placement under way, whose last step would show the overlay again.
    void Remove() override;
    bool IsBlocked() const override;

  private:
    engine::scene::Handle<RaycastMaskBlockerView> _view;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
