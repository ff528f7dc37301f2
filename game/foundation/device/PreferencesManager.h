#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "game/foundation/SingletonBase.h"
#include "game/foundation/device/IPreferencesManager.h"

namespace qf {

// The one place that fixes every preference key of the game, its kind and its default.
class PreferencesManager : public SingletonBase<PreferencesManager>, public IPreferencesManager {
  public:
    using Interfaces = std::tuple<IPreferencesManager>;

    // Over the game's process-wide store.
    PreferencesManager();
    // Over a store of the caller's, e.g. one in a temporary folder; `platform` picks the
    // vibration default.
    explicit PreferencesManager(
        std::shared_ptr<engine::device::PreferenceStore> store,
        engine::device::Platform platform = engine::device::DeviceInfo::CurrentPlatform());

    bool GdprAccepted() const override;
    void SetGdprAccepted(bool value) override;
    bool MusicEnabled() const override;
    void SetMusicEnabled(bool value) override;
    bool SfxEnabled() const override;
    void SetSfxEnabled(bool value) override;
    bool VibrationEnabled() const override;
    void SetVibrationEnabled(bool value) override;
    std::string UserId() const override;
    void SetUserId(std::string_view value) override;
    std::string QuickSavegame() const override;
    void SetQuickSavegame(std::string_view value) override;
    std::string AdvertisingId() const override;
    void SetAdvertisingId(std::string_view value) override;
    int SignInState() const override;
    void SetSignInState(int value) override;
    std::string AppleUserId() const override;
    void SetAppleUserId(std::string_view value) override;
    std::string FirebaseId() const override;
    void SetFirebaseId(std::string_view value) override;

    void Save() override;

    bool GetBool(std::string_view keyName, bool defaultValue) const override;
    void SetBool(std::string_view keyName, bool value) override;
    int GetInt(std::string_view keyName, int defaultValue) const override;
    void SetInt(std::string_view keyName, int value) override;
    std::string GetString(std::string_view keyName, std::string_view defaultValue) const override;
    void SetString(std::string_view keyName, std::string_view value) override;

    // Kept for the level editor; the game itself never reads it.
    std::string TestLevelJsonString() const;
    void SetTestLevelJsonString(std::string_view value);

  private:
    bool DefaultVibrationEnabled() const;

    std::shared_ptr<engine::device::PreferenceStore> _store;
    engine::device::Platform _platform;
};

}  // namespace qf
