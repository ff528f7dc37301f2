#pragma once

namespace engine::time {

// Which clock a wait or a countdown runs on.
enum class TimeType : int {
    Scaled = 0,    // frame time under the game's time scale
    Unscaled = 1,  // wall-clock time, not counting application pauses
    Real = 2,      // wall-clock time, pauses included
};

}  // namespace engine::time
