/*
 * Turns a vibration preset into one call on the engine's vibrator, provided the player's switch is
 * on, the platform has a vibrator and the duration is positive. The switch lives in the
 * preferences and is read afresh for each vibration, while the two presets are fetched from the
 * config once, at construction. Initialize and Vibrate ask the same platform question, so the
 * vibrator is driven only where Initialize would also have set it up.
 */
#include "game/services/haptics/VibrationService.h"

#include <stdexcept>
#include <utility>

#include "engine/device/Vibrator.h"

namespace qf {

VibrationService::VibrationService(std::shared_ptr<IVibrationConfig> config,
                                   std::shared_ptr<IPreferencesManager> preferences,
                                   std::shared_ptr<IPlatformProvider> platformProvider)
    : _preferences(std::move(preferences)), _platformProvider(std::move(platformProvider)) {
    // The config is tested as a parameter because it is not kept; the other two have already been
    // moved from, so their fields are tested instead.
    if (!config || !_preferences || !_platformProvider)
        throw std::invalid_argument("VibrationService dependencies");
    // These pointers share the preset objects with VibrationConfig, so a preset edited in place
    // takes effect at the next Vibrate.
    _selectTileVibration = config->SelectTileVibration();
    _matchTilesVibration = config->MatchTilesVibration();
}

bool VibrationService::VibrationEnabled() const { return _preferences->VibrationEnabled(); }

void VibrationService::SetVibrationEnabled(bool enabled) { _preferences->SetVibrationEnabled(enabled); }

bool VibrationService::HasVibrator() const {
    // The desktop is a device build with the engine's vibrator; the iPhone path acts on nothing.
    return _platformProvider->IsAndroid() ||
           (!_platformProvider->IsMobile() && !_platformProvider->IsEditor());
}

void VibrationService::Initialize() {
    if (HasVibrator()) engine::device::Vibrator::Initialize();
}

void VibrationService::Vibrate(const VibrationSettings& preset) {
    if (!VibrationEnabled()) return;
    // The duration gates the predefined effects too, though only Custom passes it on: a Click
    // preset with duration 0 stays silent.
    if (!HasVibrator() || preset.VibrateDuration() <= 0) return;
    switch (preset.VibrationTypeAndroid()) {
        case VibrationTypeAndroid::Custom:
            engine::device::Vibrator::Vibrate(
                preset.VibrateDuration(),
                engine::device::Vibrator::ClampAmplitude(preset.VibrateAmplitude()));
            return;
        case VibrationTypeAndroid::Click:
            engine::device::Vibrator::Vibrate(engine::device::VibrationEffect::Click);
            return;
        case VibrationTypeAndroid::DoubleClick:
            engine::device::Vibrator::Vibrate(engine::device::VibrationEffect::DoubleClick);
            return;
        case VibrationTypeAndroid::HeavyClick:
            engine::device::Vibrator::Vibrate(engine::device::VibrationEffect::HeavyClick);
            return;
        case VibrationTypeAndroid::Tick:
            engine::device::Vibrator::Vibrate(engine::device::VibrationEffect::Tick);
            return;
    }
}

}  // namespace qf
