/*
 * Reads the screen's pixel size afresh on each call and derives the shape from it; callers must
 * rule out a zero width or height first.
 */
#include "game/foundation/screen/AspectRatioUtility.h"

#include "engine/device/Screen.h"

namespace qf {

float AspectRatioUtility::AspectRatio() {
    return static_cast<float>(ScreenWidth()) / static_cast<float>(ScreenHeight());
}

float AspectRatioUtility::HeightIncreaseFactor() { return KMinimumAspectRatio / AspectRatio(); }

int AspectRatioUtility::ScreenWidth() { return engine::device::Screen::Width(); }

int AspectRatioUtility::ScreenHeight() { return engine::device::Screen::Height(); }

}  // namespace qf
