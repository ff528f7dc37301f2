#pragma once

#include "engine/rx/Observable.h"
#include "game/ads/AdRevenueDto.h"

namespace qf {

// Implemented by the ad units that earn money, for the revenue analytics.
class IAdRevenueReporter {
  public:
    virtual ~IAdRevenueReporter() = default;
    virtual engine::rx::Observable<AdRevenueDto> OnAdRevenuePaid() const = 0;
};

}  // namespace qf
