/*
 * Forwards ad revenue and successful ad watches to the analytics service. Initialize makes one
 * subscription per revenue reporter and one on the ad service, and the disposer holds them all.
 * Each report runs inside TrackGuarded, so an exception from analytics is logged and does not
 * reach the ad code that raised the signal.
 */
#include "game/analytics/tracking/MainScreenAdsTrackingModel.h"

#include <stdexcept>

#include "game/analytics/tracking/TrackingGuard.h"
#include "game/foundation/scopes/DisposerExtensions.h"

namespace qf {

MainScreenAdsTrackingModel::MainScreenAdsTrackingModel(
    std::shared_ptr<IAdService> adService, std::vector<std::shared_ptr<IAdRevenueReporter>> revenueReporters,
    std::shared_ptr<IAnalyticsService> analyticsService, std::shared_ptr<IDisposer> disposer,
    std::shared_ptr<ILogger> logger)
    : _adService(std::move(adService)),
      _revenueReporters(std::move(revenueReporters)),
      _analyticsService(std::move(analyticsService)),
      _disposer(std::move(disposer)),
      _logger(logger ? logger->SetTag("MainScreenAdsTracking") : nullptr) {
    // A null logger gets this far because the initializer above tests it before calling SetTag.
    if (!_adService) throw std::invalid_argument("adService");
    if (!_analyticsService) throw std::invalid_argument("analyticsService");
    if (!_disposer) throw std::invalid_argument("disposer");
    if (!_logger) throw std::invalid_argument("logger");
}

void MainScreenAdsTrackingModel::Initialize() {
    // An empty list is fine and only leaves revenue unreported; the entries themselves must not be
    // null.
    for (const auto& reporter : _revenueReporters) {
        AddTo(reporter->OnAdRevenuePaid()->Subscribe([this](const AdRevenueDto& revenue) {
            TrackGuarded(*_logger, [&] { _analyticsService->TrackAdRevenue(revenue); });
        }),
              _disposer);
    }
    AddTo(_adService->OnAdWatchSuccess()->Subscribe([this](const std::pair<AdPlacement, AdType>& watched) {
        TrackGuarded(*_logger, [&] { _analyticsService->TrackAdWatched(watched.first, watched.second); });
    }),
          _disposer);
}

}  // namespace qf
