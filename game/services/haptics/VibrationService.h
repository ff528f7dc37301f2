#pragma once

#include <memory>
#include <tuple>

#include "engine/di/Lifecycle.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/device/IPreferencesManager.h"
#include "game/services/haptics/VibrationSettings.h"

namespace qf {

class IVibrationService {
  public:
    virtual ~IVibrationService() = default;

    virtual bool VibrationEnabled() const = 0;
    virtual void SetVibrationEnabled(bool enabled) = 0;
    virtual std::shared_ptr<VibrationSettings> SelectTileVibration() const = 0;
    virtual std::shared_ptr<VibrationSettings> MatchTilesVibration() const = 0;
    virtual void Vibrate(const VibrationSettings& preset) = 0;
};

// The player's vibration switch and the presets. The phone's vibrator is the engine's stand-in on
// the desktop (a controller's rumble, or a journal line), so the desktop takes the phone's path.
class VibrationService : public IVibrationService, public engine::di::IInitializable {
  public:
    using Interfaces = std::tuple<IVibrationService, engine::di::IInitializable>;

    VibrationService(std::shared_ptr<IVibrationConfig> config,
                     std::shared_ptr<IPreferencesManager> preferences,
                     std::shared_ptr<IPlatformProvider> platformProvider);

    bool VibrationEnabled() const override;
    void SetVibrationEnabled(bool enabled) override;
    std::shared_ptr<VibrationSettings> SelectTileVibration() const override { return _selectTileVibration; }
    std::shared_ptr<VibrationSettings> MatchTilesVibration() const override { return _matchTilesVibration; }
    // Amplitudes outside the vibrator's 1..255 (other than -1) are clamped, as the phone would
    // refuse them.
    void Vibrate(const VibrationSettings& preset) override;

    void Initialize() override;

  private:
    bool HasVibrator() const;

    std::shared_ptr<IPreferencesManager> _preferences;
    std::shared_ptr<IPlatformProvider> _platformProvider;
    std::shared_ptr<VibrationSettings> _selectTileVibration;
    std::shared_ptr<VibrationSettings> _matchTilesVibration;
};

}  // namespace qf
