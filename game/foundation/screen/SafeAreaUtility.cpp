/*
 * Compares the device's safe rectangle with the full screen rectangle, both in pixels and read
 * anew on each call, to get the unsafe margin at each edge.
 */
#include "game/foundation/screen/SafeAreaUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"
#include "game/foundation/screen/AspectRatioUtility.h"

namespace qf {

engine::ui::Rect SafeAreaUtility::SafeArea() {
    const engine::device::ScreenRect safe = engine::device::Screen::SafeArea();
    return {safe.X, safe.Y, safe.Width, safe.Height};
}

engine::ui::Rect SafeAreaUtility::ScreenRect() {
    return {0, 0, static_cast<float>(AspectRatioUtility::ScreenWidth()),
            static_cast<float>(AspectRatioUtility::ScreenHeight())};
}

// The gap between the upper edges: a 3200-pixel screen with a safe area from 80 to 3040 gives 160.
float SafeAreaUtility::TopSafeAreaHeight() { return ScreenRect().Max().y - SafeArea().Max().y; }

float SafeAreaUtility::BottomSafeAreaHeight() { return SafeArea().Min().y - ScreenRect().Min().y; }

float SafeAreaUtility::LeftSafeAreaWidth() { return SafeArea().Min().x - ScreenRect().Min().x; }

float SafeAreaUtility::RightSafeAreaWidth() { return ScreenRect().Max().x - SafeArea().Max().x; }

bool SafeAreaUtility::VerticalSafeAreaIsPresent() {
    const float safe = SafeArea().Height;
    const float screen = ScreenRect().Height;
    // "Approximately" as floats compare: within a few ulps of the larger magnitude.
    const float tolerance = std::max(1e-6f * std::max(std::abs(safe), std::abs(screen)), 1.1754944e-38f * 8);
    // At a height of 2400 the tolerance is about 0.0024 pixels, so a one-pixel difference counts.
    // Its tiny floor keeps two zero heights equal despite the >=.
    return std::abs(safe - screen) >= tolerance;
}

}  // namespace qf
