/*
 * Checks the conversion between decibels and linear gain in both directions: a table drives the
 * forward conversion, then gains are turned back to the decibels they came from. Both directions
 * share the constant SilentDecibels as the point where gain becomes zero.
 */
#include "engine/audio/Decibels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine::audio {
namespace {

struct GainCase {
    float decibels;
    float gain;
};

TEST(DecibelsTest, DecibelsBecomeLinearGains) {
    const GainCase cases[] = {
        {0.0f, 1.0f},
        {-6.0206f, 0.5f},
        {-20.0f, 0.1f},
        {-40.0f, 0.01f},
        {-79.9f, 1.0116e-4f},
        {6.0206f, 2.0f},
        {20.0f, 10.0f},
        // The floor is exactly silent, not merely quiet; below it and NaN too.
        {-80.0f, 0.0f},
        {-200.0f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        // Above the ceiling counts as the ceiling.
        {60.0f, 10.0f},
    };
    for (const auto& c : cases) {
        // The tolerance is a thousandth of the expected gain: 0.0005 for 0.5, but zero for a gain
        // of 0, so the silent rows must match exactly.
        EXPECT_NEAR(DecibelsToGain(c.decibels), c.gain, c.gain * 1e-3f) << c.decibels << " dB";
    }
    EXPECT_EQ(DecibelsToGain(SilentDecibels), 0.0f);
}

TEST(DecibelsTest, GainsGoBackToTheDecibelsTheyCameFrom) {
    for (float decibels : {-79.0f, -40.0f, -12.5f, -3.0f, 0.0f, 6.0f, 20.0f}) {
        EXPECT_NEAR(GainToDecibels(DecibelsToGain(decibels)), decibels, 1e-3f);
    }
    EXPECT_EQ(GainToDecibels(0.0f), SilentDecibels);
    // A negative gain has no logarithm, and 1e-9 would be about -180 dB, far under the floor; both
    // must come back as the floor itself.
    EXPECT_EQ(GainToDecibels(-1.0f), SilentDecibels);
    EXPECT_EQ(GainToDecibels(1e-9f), SilentDecibels);
}

}  // namespace
}  // namespace engine::audio
