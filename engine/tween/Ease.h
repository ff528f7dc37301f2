#pragma once

namespace engine::tween {

// The standard Penner curves. Every curve maps 0 to 0 and 1 to 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kFirstEase = Ease::Linear;
inline constexpr Ease kLastEase = Ease::InOutBounce;

// A new value tween eases with OutQuad unless told otherwise; sequences run their
// timeline linearly.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress at t (clamped to [0, 1]). `overshoot` is the overshoot of the Back curves and
// the amplitude of the Elastic ones (below 1 counts as 1); `period` is the Elastic period,
// 0 meaning the usual 0.3 (0.45 for InOutElastic).
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

const char* EaseName(Ease ease);

}  // namespace engine::tween
