#pragma once

#include <utility>

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/rx/Observable.h"
#include "engine/task/Task.h"
#include "game/ads/AdPlacement.h"
#include "game/ads/AdResult.h"
#include "game/ads/AdType.h"
#include "game/ads/VideoAdState.h"

namespace qf {

// The one entry for full-screen ads: their availability for buttons, playing them, and every
// play that paid off, for analytics.
class IAdService {
  public:
    virtual ~IAdService() = default;

    // One value per play that ended with Success.
    virtual engine::rx::Observable<std::pair<AdPlacement, AdType>> OnAdWatchSuccess() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<VideoAdState> RewardedAdState() const = 0;
    // True exactly while RewardedAdState is Available.
    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsRewardedAdAvailable() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<VideoAdState> InterstitialState() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsInterstitialAvailable() const = 0;
    // Neither play checks availability first: the unit answers Failed when it has no ad.
    virtual engine::task::Task<AdResult> PlayRewardedAd(AdPlacement placement) = 0;
    virtual engine::task::Task<AdResult> PlayInterstitial(AdPlacement placement) = 0;
};

}  // namespace qf
