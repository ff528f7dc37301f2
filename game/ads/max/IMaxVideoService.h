#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "engine/task/Task.h"
#include "game/ads/AdPlacement.h"
#include "game/ads/AdResult.h"
#include "game/ads/IAdRevenueReporter.h"

namespace qf {

// One full-screen ad unit of the mediation service, keeping one ad loaded.
class IMaxVideoService : public virtual IAdRevenueReporter {
  public:
    // Answers every play exactly once: Success when the ad paid off, Failed otherwise.
    virtual engine::task::Task<AdResult> PlayAd(AdPlacement placement) = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> AdAvailable() const = 0;
    // One value when an ad is displayed.
    virtual engine::rx::Observable<engine::rx::Unit> AdOpened() const = 0;
    // One value when an ad is hidden.
    virtual engine::rx::Observable<engine::rx::Unit> AdClosed() const = 0;
};

class IMaxInterstitial : public virtual IMaxVideoService {};
class IMaxRewardedVideo : public virtual IMaxVideoService {};

}  // namespace qf
