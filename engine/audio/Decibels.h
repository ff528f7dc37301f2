#pragma once

namespace engine::audio {

// Mixer levels are in decibels like every mixing desk; the backends want linear gains.
inline constexpr float SilentDecibels = -80.0f;
inline constexpr float MaxDecibels = 20.0f;

// 10^(dB/20); SilentDecibels and anything below it (and NaN) give exactly 0, so a muted group
// is truly silent rather than -80 dB quiet. Levels above MaxDecibels count as MaxDecibels.
float DecibelsToGain(float decibels);
// The inverse, with a gain of 0 or below giving SilentDecibels.
float GainToDecibels(float gain);

}  // namespace engine::audio
