#pragma once

namespace qf {

// Screen shape queries for the portrait layout; sizes in pixels.
class AspectRatioUtility {
  public:
    // 9:16, width over height.
    static constexpr float KMinimumAspectRatio = 0.5625f;

    static float AspectRatio();
    static float MinimumAspectRatio() { return KMinimumAspectRatio; }
    // Above 1 on phones narrower than 9:16.
    static float HeightIncreaseFactor();
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace qf
