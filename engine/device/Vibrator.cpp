/*
 * Turns vibration requests into game controller rumble, or into a record of the call when no
 * controller takes it. Both Vibrate overloads try Rumble first and call Record only when it
 * returns false, so a request is felt or journaled, not both. The journal is the state that
 * SetJournal and Record share under a mutex; the controller handle lives inside Rumble. Initialize
 * has to run after SDL's video subsystem is up, otherwise it does nothing and requests go to the
 * journal.
 */
#include "engine/device/Vibrator.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/device/Console.h"

namespace engine::device {

namespace {

struct State {
    std::mutex mutex;
    std::shared_ptr<const Vibrator::Journal> journal;
};

State& Shared() {
    static State state;
    return state;
}

void Record(std::string_view call, const nlohmann::ordered_json& args) {
    std::shared_ptr<const Vibrator::Journal> journal;
    {
        // The lock covers only the copy of the pointer. The journal runs outside it, so it may
        // call SetJournal without a deadlock, and the copy keeps it alive if it is replaced
        // meanwhile.
        auto& state = Shared();
        std::lock_guard lock(state.mutex);
        journal = state.journal;
    }
    if (journal) {
        (*journal)(call, args);
    } else {
        Console::Info(std::string(call) + " " + args.dump());
    }
}

// The first connected controller that can rumble; only a windowed run has the controller subsystem.
// The handle stays open: closing it would stop the rumble at once.
bool Rumble(int milliseconds, int amplitude) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
    static SDL_GameController* controller = nullptr;
    // An unplugged controller's handle is given up here, so the loop below can pick another one
    // within the same call.
    if (controller && !SDL_GameControllerGetAttached(controller)) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    for (int index = 0; !controller && index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index)) controller = SDL_GameControllerOpen(index);
    }
    if (!controller) return false;
    // Scales 1..255 to SDL's 16-bit range: 180 gives 46260 and 255 gives 65535. The default of -1
    // must be caught first; it becomes half strength, 32767.
    const int strength = amplitude == Vibrator::DefaultAmplitude ? 0xFFFF / 2 : amplitude * 0xFFFF / 255;
    const auto intensity = static_cast<Uint16>(strength);
    // SDL returns 0 on success; a controller that cannot rumble makes this false, and the caller
    // journals the request.
    return SDL_GameControllerRumble(controller, intensity, intensity, static_cast<Uint32>(milliseconds)) == 0;
}

// How long and how strong each effect feels on a controller.
std::pair<int, int> RumbleOf(VibrationEffect effect) {
    switch (effect) {
        case VibrationEffect::Click:
            return {20, 180};
        case VibrationEffect::DoubleClick:
            return {60, 180};
        case VibrationEffect::HeavyClick:
            return {40, 255};
        case VibrationEffect::Tick:
            return {10, 100};
    }
    return {0, 0};
}

}  // namespace

const char* ToString(VibrationEffect effect) {
    switch (effect) {
        case VibrationEffect::Click:
            return "Click";
        case VibrationEffect::DoubleClick:
            return "DoubleClick";
        case VibrationEffect::HeavyClick:
            return "HeavyClick";
        case VibrationEffect::Tick:
            return "Tick";
    }
    return "Unknown";
}

void Vibrator::Initialize() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Console::Warning(std::string("No game controllers for vibration: ") + SDL_GetError());
}

int Vibrator::ClampAmplitude(int amplitude) {
    if (amplitude == DefaultAmplitude) return amplitude;
    return std::clamp(amplitude, MinAmplitude, MaxAmplitude);
}

void Vibrator::Vibrate(int milliseconds, int amplitude) {
    // Must come before Rumble, whose cast to Uint32 would turn a negative duration into a huge
    // one.
    if (milliseconds <= 0) return;
    amplitude = ClampAmplitude(amplitude);
    if (Rumble(milliseconds, amplitude)) return;
    Record("Vibrator.Vibrate",
           nlohmann::ordered_json{{"milliseconds", milliseconds}, {"amplitude", amplitude}});
}

void Vibrator::Vibrate(VibrationEffect effect) {
    const auto [milliseconds, amplitude] = RumbleOf(effect);
    if (Rumble(milliseconds, amplitude)) return;
    Record("Vibrator.VibrateEffect", nlohmann::ordered_json{{"effect", ToString(effect)}});
}

// The old journal is returned as a copy, since a Record in progress may still hold the shared one.
Vibrator::Journal Vibrator::SetJournal(Journal journal) {
    auto next = journal ? std::make_shared<const Journal>(std::move(journal)) : nullptr;
    auto& state = Shared();
    std::lock_guard lock(state.mutex);
    auto previous = std::exchange(state.journal, std::move(next));
    return previous ? *previous : Journal{};
}

}  // namespace engine::device
