/*
 * Checks the easing curves as functions of progress, called through Evaluate with optional
 * overshoot and period. Some tests state rules that whole families share: fixed ends, Out curves
 * mirroring In curves, InOut curves built from In curves. A table of known values pins single
 * points, because a mirror test alone would accept two halves that are wrong in the same way. The
 * last tests sample curves finely to find how far they swing and when they first reach 1.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine::tween {
namespace {

// Walks the enum by integer value, so it relies on consecutive enumerators between kFirstEase and
// kLastEase. An ease outside those bounds is not tested here.
std::vector<Ease> AllEases() {
    std::vector<Ease> eases;
    for (int i = static_cast<int>(kFirstEase); i <= static_cast<int>(kLastEase); ++i) {
        eases.push_back(static_cast<Ease>(i));
    }
    return eases;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Adding a curve within the bounds breaks this count until it is updated.
    ASSERT_EQ(AllEases().size(), 31u);
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-5);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-5);
        EXPECT_NEAR(Evaluate(ease, -0.5f), 0, 1e-5) << "progress before the start is clamped";
        EXPECT_NEAR(Evaluate(ease, 1.5f), 1, 1e-5) << "progress after the end is clamped";
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Some expectations follow from each other: OutBounce gives 0.765625 at one half, so InBounce
    // gives 1 - 0.765625 = 0.234375 there. InBack is negative at one half: 0.25 * (1.35079 -
    // 1.70158) is about -0.0877.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1 - std::cos(3.14159265f / 4)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4)},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.25f, 0.0625f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 7.5625f * 0.04f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << "t = " << c.t;
    }
}

// Each Out curve is its In curve turned around the centre; catches a typo in either half.
TEST(Ease, OutCurvesMirrorTheirInCurves) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},
        {Ease::InCubic, Ease::OutCubic},   {Ease::InQuart, Ease::OutQuart},
        {Ease::InQuint, Ease::OutQuint},   {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},     {Ease::InBack, Ease::OutBack},
        {Ease::InBounce, Ease::OutBounce}, {Ease::InElastic, Ease::OutElastic},
    };
    for (auto [in, out] : pairs) {
        SCOPED_TRACE(EaseName(out));
        // Elastic curves mirror only at amplitude 1; above it the phase shift differs per side.
        const float overshoot = in == Ease::InElastic ? 1 : kDefaultOvershoot;
        for (float t = 0.05f; t < 1; t += 0.1f) {
            // For the quad pair at t = 0.25, the In curve at 0.75 gives 0.5625, so the Out curve
            // must give 0.4375.
            EXPECT_NEAR(Evaluate(out, t, overshoot), 1 - Evaluate(in, 1 - t, overshoot), 1e-4) << t;
        }
    }
}

TEST(Ease, InOutCurvesRunTheInCurveAtDoubleSpeedThenMirrorIt) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::InOutSine},   {Ease::InQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::InOutCubic}, {Ease::InQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::InOutQuint}, {Ease::InExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::InOutCirc},   {Ease::InBounce, Ease::InOutBounce},
    };
    for (auto [in, inOut] : pairs) {
        SCOPED_TRACE(EaseName(inOut));
        for (float t = 0.05f; t < 0.5f; t += 0.1f) {
            // For quad at t = 0.25, the In curve at 0.5 gives 0.25, halved to 0.125; the second
            // half must then give 0.875 at 0.75.
            EXPECT_NEAR(Evaluate(inOut, t), Evaluate(in, 2 * t) / 2, 1e-4) << t;
            EXPECT_NEAR(Evaluate(inOut, 1 - t), 1 - Evaluate(in, 2 * t) / 2, 1e-4) << 1 - t;
        }
    }
    // These two are not held to the double-speed rule above, just to passing through the middle.
    for (Ease ease : {Ease::InOutBack, Ease::InOutElastic}) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-5);
    }
}

float Extreme(Ease ease, float overshoot, bool maximum) {
    // The starting value lies far outside what these curves return, so the first sample replaces
    // it.
    float best = maximum ? -100.0f : 100.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float value = Evaluate(ease, static_cast<float>(i) / 1000, overshoot);
        best = maximum ? std::max(best, value) : std::min(best, value);
    }
    return best;
}

TEST(Ease, BackAndElasticCurvesLeaveTheRange) {
    // With the overshoot of 1.70158 used in the table above, OutBack peaks at about 1.1.
    EXPECT_GT(Extreme(Ease::OutBack, kDefaultOvershoot, true), 1.05f);
    EXPECT_GT(Extreme(Ease::OutBack, 3.0f, true), Extreme(Ease::OutBack, kDefaultOvershoot, true))
        << "a larger overshoot swings further";
    EXPECT_LT(Extreme(Ease::OutBack, 1.05f, true), Extreme(Ease::OutBack, kDefaultOvershoot, true));
    EXPECT_LT(Extreme(Ease::InBack, kDefaultOvershoot, false), -0.05f);
    EXPECT_GT(Extreme(Ease::OutElastic, kDefaultOvershoot, true), 1.0f);
    EXPECT_LT(Extreme(Ease::InElastic, kDefaultOvershoot, false), 0.0f);
    for (Ease ease : {Ease::InQuad, Ease::OutQuad, Ease::InOutSine, Ease::OutBounce, Ease::OutExpo}) {
        SCOPED_TRACE(EaseName(ease));
        EXPECT_LE(Extreme(ease, kDefaultOvershoot, true), 1.0f + 1e-6f);
        EXPECT_GE(Extreme(ease, kDefaultOvershoot, false), -1e-6f);
    }
}

TEST(Ease, ElasticPeriodSetsTheSwingFrequency) {
    // With the default period the first crossing of 1 comes earlier than with a longer one.
    auto firstCrossing = [](float period) {
        // Returns the first sample at or above 1, so the answer is exact to a thousandth. At
        // amplitude 1 the curve first reaches 1 a quarter period in: about 0.075 for period 0.3
        // and 0.15 for 0.6.
        for (int i = 1; i <= 1000; ++i) {
            const float t = static_cast<float>(i) / 1000;
            if (Evaluate(Ease::OutElastic, t, 1, period) >= 1) return t;
        }
        return 1.0f;
    };
    EXPECT_LT(firstCrossing(0), firstCrossing(0.6f));
    // A period of 0 selects the default, which behaves like 0.3.
    EXPECT_NEAR(firstCrossing(0), firstCrossing(0.3f), 1e-6);
}

}  // namespace
}  // namespace engine::tween
