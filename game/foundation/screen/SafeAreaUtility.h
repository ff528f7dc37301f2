#pragma once

#include "engine/ui/Rect.h"

namespace qf {

// The screen's safe area (notches, home indicators) in screen pixels, origin bottom left.
class SafeAreaUtility {
  public:
    static engine::ui::Rect SafeArea();
    static engine::ui::Rect ScreenRect();
    static float TopSafeAreaHeight();
    static float BottomSafeAreaHeight();
    static float LeftSafeAreaWidth();
    static float RightSafeAreaWidth();
    // The safe area is shorter than the screen.
    static bool VerticalSafeAreaIsPresent();
};

}  // namespace qf
