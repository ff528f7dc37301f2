#pragma once

#include <memory>
#include <string>

#include "engine/debugpanel/DebugOption.h"
#include "engine/di/Injection.h"
#include "game/debug/cheats/CheatContainer.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/services/haptics/VibrationService.h"

namespace engine::debugpanel {
template <>
struct EnumMembers<qf::VibrationTypeAndroid> {
    static std::vector<EnumMember> Get();
};
template <>
struct EnumMembers<qf::VibrationTypeIos> {
    static std::vector<EnumMember> Get();
};
}  // namespace engine::debugpanel

namespace qf {

// "Vibration": the two presets of the vibration service, edited in place so the next vibration
// plays the change. The iPhone offers its feedback kinds; a device with the vibrator (Android,
// and the desktop with its stand-in) the effect, duration and amplitude of each; the editor
// nothing.
//
// A duration below 0 is stored as 0 (no vibration), and an amplitude is kept to the vibrator's
// 1..255 or -1 for the device default, so the panel shows what would play.
class VibrationCheatContainer final : public CheatContainer {
  public:
    static constexpr const char* KCategoryName = "Vibration";
    using Inject = engine::di::Deps<IVibrationService, IPlatformProvider>;

    VibrationCheatContainer(std::shared_ptr<IVibrationService> vibrationService,
                            std::shared_ptr<IPlatformProvider> platformProvider);

    std::string CategoryName() const override { return KCategoryName; }

  protected:
    void DescribeMembers(CheatMembers&) override {}

  private:
    void AddAndroidOptions(const std::string& heading, const std::shared_ptr<VibrationSettings>& settings,
                           int sortBase);

    std::shared_ptr<IVibrationService> _vibrationService;
    std::shared_ptr<IPlatformProvider> _platformProvider;
};

}  // namespace qf
