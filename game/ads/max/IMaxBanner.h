#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.h"
#include "engine/services/IAdNetwork.h"
#include "game/ads/IAdRevenueReporter.h"

namespace qf {

// The mediation service's banner for the one configured banner unit.
class IMaxBanner : public virtual IAdRevenueReporter {
  public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The adaptive height for that width, in the service's density-independent units.
    virtual float GetHeightInUnits(float width) const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsShowing() const = 0;
    virtual engine::rx::ReadOnlyReactiveProperty<bool> IsReady() const = 0;
    // At the full screen width, in screen pixels.
    virtual float GetHeightInPixels(float width) const = 0;
    // The pixel height in a canvas whose full height is `canvasHeight`.
    virtual float GetHeightInCanvasPixels(float canvasHeight, float width) const = 0;
    virtual engine::services::BannerLayout GetBannerLayout() const = 0;
};

}  // namespace qf
