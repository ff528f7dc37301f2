/*
 * Offers the vibration presets for tile selection and tile matching as editable options, chosen by
 * platform once in the constructor. iOS gets one type choice per preset, devices counted as having
 * a vibrator get a heading with type, duration and amplitude, and others get nothing. The options
 * write straight into the settings objects the vibration service hands out.
 */
#include "game/debug/cheats/VibrationCheatContainer.h"

#include <algorithm>
#include <utility>

#include "engine/device/Vibrator.h"

namespace engine::debugpanel {

// Each number is paired with the name to show for it, so the pairs have to follow the enum's
// values when those change.
std::vector<EnumMember> EnumMembers<qf::VibrationTypeAndroid>::Get() {
    return {{0, "Custom"}, {1, "Click"}, {2, "DoubleClick"}, {3, "HeavyClick"}, {4, "Tick"}};
}

std::vector<EnumMember> EnumMembers<qf::VibrationTypeIos>::Get() {
    return {{0, "Error"}, {1, "Success"}, {2, "Warning"}, {3, "Light"},    {4, "Medium"},
            {5, "Heavy"}, {6, "Soft"},    {7, "Rigid"},   {8, "Selection"}};
}

}  // namespace engine::debugpanel

namespace qf {

VibrationCheatContainer::VibrationCheatContainer(std::shared_ptr<IVibrationService> vibrationService,
                                                 std::shared_ptr<IPlatformProvider> platformProvider)
    : _vibrationService(std::move(vibrationService)), _platformProvider(std::move(platformProvider)) {
    if (_platformProvider->IsIos()) {
        // The getter and setter each hold the settings by shared pointer, so the preset lives as
        // long as the option that edits it.
        const auto iosType = [this](std::string name, std::shared_ptr<VibrationSettings> settings, int sort) {
            AddProperty<VibrationTypeIos>(
                std::move(name), [settings] { return settings->VibrationTypeIos(); },
                [settings](VibrationTypeIos type) { settings->SetVibrationTypeIos(type); }, sort);
        };
        iosType("SelectTileVibration", _vibrationService->SelectTileVibration(), 0);
        iosType("MatchTilesVibration", _vibrationService->MatchTilesVibration(), 1);
        return;
    }
    // The vibration service's own test for a vibrator: Android, or the desktop's stand-in.
    const bool hasVibrator =
        _platformProvider->IsAndroid() || (!_platformProvider->IsMobile() && !_platformProvider->IsEditor());
    // In an editor that does not report Android or iOS, the container ends up without options.
    if (!hasVibrator) return;
    AddAndroidOptions("SelectTileVibration", _vibrationService->SelectTileVibration(), 0);
    // Each preset takes four consecutive sort numbers, here 5 to 8 after 0 to 3 for the first, so
    // the base must stay above 3 to keep the groups apart.
    AddAndroidOptions("MatchTilesVibration", _vibrationService->MatchTilesVibration(), 5);
}

// Adds one preset's group, numbered upwards from sortBase. The same three property names are used
// for both presets, so the heading is what tells the groups apart.
void VibrationCheatContainer::AddAndroidOptions(const std::string& heading,
                                                const std::shared_ptr<VibrationSettings>& settings,
                                                int sortBase) {
    // A heading over the three values of its preset.
    AddMethod(
        heading, [] {}, sortBase);
    AddProperty<VibrationTypeAndroid>(
        "VibrationTypeAndroid", [settings] { return settings->VibrationTypeAndroid(); },
        [settings](VibrationTypeAndroid type) { settings->SetVibrationTypeAndroid(type); }, sortBase + 1);
    // A negative duration is stored as 0: -20 becomes 0, while 35 stays 35.
    AddProperty<int>(
        "VibrateDuration", [settings] { return settings->VibrateDuration(); },
        [settings](int milliseconds) { settings->SetVibrateDuration(std::max(milliseconds, 0)); },
        sortBase + 2);
    AddProperty<int>(
        "VibrateAmplitude", [settings] { return settings->VibrateAmplitude(); },
        [settings](int amplitude) {
            // The limits come from the vibrator itself, so the range is not repeated here.
            settings->SetVibrateAmplitude(engine::device::Vibrator::ClampAmplitude(amplitude));
        },
        sortBase + 3);
}

}  // namespace qf
