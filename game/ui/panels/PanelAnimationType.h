/*
 * Names the two ways a panel can animate open and closed.
 */
#pragma once

namespace qf {

enum class PanelAnimationType : int {
    SlideHorizontal = 0,
    PunchScale = 1,
};

}  // namespace qf
