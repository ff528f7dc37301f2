#pragma once

#include "engine/tween/TweenSequence.h"

namespace engine::ui {
class RectTransform;
}

namespace qf::TweenHelpers {

inline constexpr float kPulseScale = 1.1f;
// One repetition: two pulses of 0.4 s with 0.1 s between them and 1 s after them.
inline constexpr float kPulseRepetitionSeconds = 1.9f;

// A double pulse of the control's scale, repeated `times` times from the start, in unscaled
// time. Already playing.
engine::tween::SequencePtr CreatePulsingAnimation(engine::ui::RectTransform& rect, int times);

}  // namespace qf::TweenHelpers
