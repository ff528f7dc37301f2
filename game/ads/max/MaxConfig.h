#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/ads/max/IMaxConfig.h"

namespace qf {

// The authored mediation settings (content/config/MaxConfig.json). The SDK key is a placeholder
// there, resolved from the local secrets.
class MaxConfig : public IMaxConfig {
  public:
    using Interfaces = std::tuple<IMaxConfig>;

    // The shortest retry wait: a shorter one would hammer the service after each failure.
    static constexpr int MinRetryIntervalSeconds = 1;

    struct Fields {
        std::string SdkKey;
        AdUnitId RewardedAdUnitId;
        AdUnitId InterstitialAdUnitIdId;
        AdUnitId BannerAdUnitIdId;
        std::vector<int> RetryIntervals;
        int TimeoutInSeconds = 0;
        engine::services::BannerPosition BannerPosition = engine::services::BannerPosition::BottomCenter;
        Color BannerBgColor{0, 0, 0, 1};
    };

    // Throws std::invalid_argument for an empty retry list or an interval under a second.
    explicit MaxConfig(Fields fields);

    const std::string& SdkKey() const override { return _fields.SdkKey; }
    const std::vector<int>& RetryIntervals() const override { return _fields.RetryIntervals; }
    int TimeoutInSeconds() const override { return _fields.TimeoutInSeconds; }
    engine::services::BannerPosition BannerPosition() const override { return _fields.BannerPosition; }
    Color BannerBgColor() const override { return _fields.BannerBgColor; }
    const AdUnitId& RewardedAdUnit() const override { return _fields.RewardedAdUnitId; }
    const AdUnitId& InterstitialAdUnit() const override { return _fields.InterstitialAdUnitIdId; }
    const AdUnitId& BannerAdUnit() const override { return _fields.BannerAdUnitIdId; }
    int GetRetryInterval(int retryCount) const override;

  private:
    Fields _fields;
};

}  // namespace qf
