#pragma once

#include <string>

#include "game/ads/AdPlacement.h"
#include "game/ads/AdRevenueDto.h"
#include "game/ads/AdType.h"
#include "game/analytics/vocabulary/UiInteractionType.h"
#include "game/economy/transactions/TransactionData.h"

namespace qf {

// The one entry for analytics: each call is one event to the analytics backend, and to the
// attribution service when the event has a token there. Main thread only.
class IAnalyticsService {
  public:
    virtual ~IAnalyticsService() = default;

    virtual void TrackSessionStart() = 0;
    virtual void TrackAdWatched(AdPlacement placement, AdType type) = 0;
    // One paid impression, to the attribution service alone.
    virtual void TrackAdRevenue(const AdRevenueDto& revenue) = 0;
    // Throws std::logic_error, sending nothing, for a transaction of more than nine paid or
    // nine granted items.
    virtual void TrackTransaction(const TransactionData& transaction) = 0;
    // The start-up loading time, without the time spent in the consent panel.
    virtual void StartUpLoadingTime(float seconds) = 0;
    virtual void TrackUiPopupInteraction(const std::string& panelName, UiInteractionType interaction) = 0;
};

}  // namespace qf
