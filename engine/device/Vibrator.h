#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::device {

// The phone's predefined haptic effects.
enum class VibrationEffect : int { Click, DoubleClick, HeavyClick, Tick };

const char* ToString(VibrationEffect effect);

// The desktop's stand-in for the phone's vibrator: a windowed run rumbles the first connected game
// controller; without one (and always headless) each request becomes a journal line, so tests and
// players without a controller can see what would have been felt.
class Vibrator {
  public:
    static constexpr int MinAmplitude = 1;
    static constexpr int MaxAmplitude = 255;
    // The device's own strength.
    static constexpr int DefaultAmplitude = -1;

    using Journal = std::function<void(std::string_view call, const nlohmann::ordered_json& args)>;

    // Opens the controller subsystem when a window exists.
    static void Initialize();
    // Nothing for a duration of 0 or less; an amplitude outside 1..255 other than -1 is clamped.
    static void Vibrate(int milliseconds, int amplitude);
    static void Vibrate(VibrationEffect effect);

    // Where requests go when no controller rumbles; the default writes a Console line. An empty
    // journal puts the default back. Returns the previous one (empty for the default).
    static Journal SetJournal(Journal journal);

    // 1..255, or -1 for the device default.
    static int ClampAmplitude(int amplitude);
};

}  // namespace engine::device
