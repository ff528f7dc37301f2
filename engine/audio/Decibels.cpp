/*
 * Converts between decibels and linear gain (-20 dB is 0.1); the negated comparisons send NaN to
 * the silent result in both directions.
 */
#include "engine/audio/Decibels.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

float DecibelsToGain(float decibels) {
    if (!(decibels > SilentDecibels)) return 0.0f;
    return std::pow(10.0f, std::min(decibels, MaxDecibels) / 20.0f);
}

float GainToDecibels(float gain) {
    if (!(gain > 0.0f)) return SilentDecibels;
    return std::clamp(20.0f * std::log10(gain), SilentDecibels, MaxDecibels);
}

}  // namespace engine::audio
