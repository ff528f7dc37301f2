/*
 * Turns linear progress into eased progress, one closed formula per curve, with no state between
 * calls. Evaluate clamps its input to 0..1 and switches on the curve, calling small helpers for
 * the bounce and elastic families. The curves run from 0 to 1 apart from float rounding, though
 * the elastic and back ones can leave that range on the way. The overshoot argument serves as
 * amplitude for elastic curves and as pull-back strength for back curves; only elastic curves read
 * the period.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

// Four parabolas of equal curvature, each shifted to the middle of its segment and raised so that
// neighbours meet at 1. The second is lowest at 1.5/2.75 with 0.75, and half a unit to either side
// adds 7.5625 * (0.5/2.75)^2 = 0.25.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The same curve turned by half a circle: the value at 0.25 is 1 minus OutBounce at 0.75.
float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Shared by the three elastic curves: amplitude below 1 would not reach the end value.
float ElasticPhase(float& amplitude, float period) {
    // Also keeps 1 / amplitude inside asin's domain. The amplitude is raised through the reference
    // because callers must multiply by the same value the phase was made for. A quarter period is
    // what the formula below gives for amplitude 1, as asin(1) is a quarter turn.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    return period / kTwoPi * std::asin(1 / amplitude);
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot, float period) {
    // Later formulas depend on this range: the circular curves would otherwise take the root of a
    // negative number.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            // Equals 1 - (1 - t)^2, so 0.5 gives 0.75.
            return -t * (t - 2);
        case Ease::InOutQuad:
            // Both halves give 0.5 at the midpoint, so the curve has no jump there.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            // Here u runs from -1 to 0. An odd power stays negative and is added to 1: t = 0.5
            // gives -0.125 + 1 = 0.875.
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            // Doubling maps the second half to -1..0. The quartic and quintic versions leave u at
            // -0.5..0 and use factors 8 and 16 instead.
            const float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1;
            // An even power is positive, so it is subtracted from 1 where the cubic and quintic
            // add.
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            const float u = t - 1;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1;
            return 1 + u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            const float u = t - 1;
            return 1 + 16 * u * u * u * u * u;
        }
        case Ease::InExpo:
            // The power alone would start at 2^-10, about 0.001, so zero is handled separately.
            return t == 0 ? 0 : std::exp2(10 * (t - 1));
        case Ease::OutExpo:
            // The same remainder would leave the end at about 0.999.
            return t == 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t == 0) return 0;
            if (t == 1) return 1;
            return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 0.5f * (2 - std::exp2(-20 * t + 10));
        case Ease::InCirc:
            // A quarter circle: t = 0.6 gives 1 - 0.8 = 0.2.
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            const float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            const float u = 2 * t - 2;
            return 0.5f * (std::sqrt(1 - u * u) + 1);
        }
        case Ease::InElastic: {
            // The decaying sine does not land exactly on both ends, so they are returned directly.
            if (t == 0 || t == 1) return t;
            // A zero or negative period selects the default, which also avoids dividing by zero.
            const float p = period > 0 ? period : 0.3f;
            float a = overshoot;
            // May raise a to 1. The phase makes a * sin(-s * 2pi / p) equal -1, which brings the
            // curve to 1 at u = 0.
            const float s = ElasticPhase(a, p);
            const float u = t - 1;
            return -(a * std::exp2(10 * u) * std::sin((u - s) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            if (t == 0 || t == 1) return t;
            const float p = period > 0 ? period : 0.3f;
            float a = overshoot;
            const float s = ElasticPhase(a, p);
            return a * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            const float p = period > 0 ? period : 0.45f;
            float a = overshoot;
            const float s = ElasticPhase(a, p);
            // Runs from -1 to 1. At u = 0 the sine term is -1 / a, so both branches give 0.5.
            const float u = 2 * t - 1;
            if (u < 0) return -0.5f * (a * std::exp2(10 * u) * std::sin((u - s) * kTwoPi / p));
            return 0.5f * a * std::exp2(-10 * u) * std::sin((u - s) * kTwoPi / p) + 1;
        }
        case Ease::InBack:
            // Negative until t reaches overshoot / (overshoot + 1): with overshoot 1, t = 0.25
            // gives 0.0625 * -0.5 = -0.03125. With overshoot 0 it is the plain cubic.
            return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::OutBack: {
            const float u = t - 1;
            // The mirrored case: with overshoot 1, t = 0.75 gives 1.03125, past the end value.
            return u * u * ((overshoot + 1) * u + overshoot) + 1;
        }
        case Ease::InOutBack: {
            // Both halves must use this same enlarged value; s then cancels at the midpoint and
            // each gives 0.5.
            const float s = overshoot * 1.525f;
            float u = 2 * t;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half squeezes a full bounce into half the time and height: t = 0.25 gives half
            // of InBounce(0.5), about 0.117.
            return t < 0.5f ? 0.5f * InBounce(2 * t) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
    }
    // Reached only by a value that matches no enumerator, which then behaves as linear.
    return t;
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed. A
// new curve needs a case here as well as in Evaluate, or it is reported as "Unknown".
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "Unknown";
}

}  // namespace engine::tween
