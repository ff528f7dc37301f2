#pragma once

#include <string>
#include <vector>

#include "engine/services/IAdNetwork.h"
#include "game/foundation/Color.h"

namespace qf {

class IPlatformProvider;

// One ad unit of the mediation service: its id per platform and whether the game uses it.
class AdUnitId {
  public:
    AdUnitId() = default;
    AdUnitId(bool enabled, std::string adUnitIdAndroid, std::string adUnitIdIos);

    bool Enabled() const { return _enabled; }
    // The iOS id on an iPhone, the Android id everywhere else, the editor included.
    std::string GetAdUnitId(const IPlatformProvider& platformProvider) const;

  private:
    bool _enabled = false;
    std::string _adUnitIdAndroid;
    std::string _adUnitIdIos;
};

// The mediation layer's settings: SDK key, the three ad units, retries, time-out, the banner's look.
class IMaxConfig {
  public:
    virtual ~IMaxConfig() = default;

    // Empty means ads are off.
    virtual const std::string& SdkKey() const = 0;
    virtual const std::vector<int>& RetryIntervals() const = 0;
    virtual int TimeoutInSeconds() const = 0;
    virtual engine::services::BannerPosition BannerPosition() const = 0;
    virtual Color BannerBgColor() const = 0;
    virtual const AdUnitId& RewardedAdUnit() const = 0;
    virtual const AdUnitId& InterstitialAdUnit() const = 0;
    virtual const AdUnitId& BannerAdUnit() const = 0;
    // Seconds before the next load after the (retryCount + 1)-th failure in a row; the last
    // interval repeats.
    virtual int GetRetryInterval(int retryCount) const = 0;
};

}  // namespace qf
