#pragma once

#include <memory>
#include <tuple>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/ads/IAdRevenueReporter.h"
#include "game/ads/IAdService.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// While the main screen is loaded, every paid impression becomes an ad revenue record and every
// successful watch an ad-watched event; nothing of the gameplay scene is tracked.
class MainScreenAdsTrackingModel : public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<engine::di::IInitializable>;

    MainScreenAdsTrackingModel(std::shared_ptr<IAdService> adService,
                               std::vector<std::shared_ptr<IAdRevenueReporter>> revenueReporters,
                               std::shared_ptr<IAnalyticsService> analyticsService,
                               std::shared_ptr<IDisposer> disposer, std::shared_ptr<ILogger> logger);

    void Initialize() override;

  private:
    std::shared_ptr<IAdService> _adService;
    std::vector<std::shared_ptr<IAdRevenueReporter>> _revenueReporters;
    std::shared_ptr<IAnalyticsService> _analyticsService;
    std::shared_ptr<IDisposer> _disposer;
    std::shared_ptr<ILogger> _logger;
};

}  // namespace qf
