#pragma once

#include <string>
#include <string_view>

namespace qf {

// Typed front of the device preference store. Nothing here travels with the savegame.
// String setters store "" for an empty (or null) view.
class IPreferencesManager {
  public:
    virtual ~IPreferencesManager() = default;

    virtual bool GdprAccepted() const = 0;
    virtual void SetGdprAccepted(bool value) = 0;
    virtual bool MusicEnabled() const = 0;
    virtual void SetMusicEnabled(bool value) = 0;
    virtual bool SfxEnabled() const = 0;
    virtual void SetSfxEnabled(bool value) = 0;
    virtual bool VibrationEnabled() const = 0;
    virtual void SetVibrationEnabled(bool value) = 0;
    virtual std::string UserId() const = 0;
    virtual void SetUserId(std::string_view value) = 0;
    virtual std::string QuickSavegame() const = 0;
    virtual void SetQuickSavegame(std::string_view value) = 0;
    virtual std::string AdvertisingId() const = 0;
    virtual void SetAdvertisingId(std::string_view value) = 0;
    virtual int SignInState() const = 0;
    virtual void SetSignInState(int value) = 0;
    virtual std::string AppleUserId() const = 0;
    virtual void SetAppleUserId(std::string_view value) = 0;
    virtual std::string FirebaseId() const = 0;
    virtual void SetFirebaseId(std::string_view value) = 0;

    // Setters only change memory; this writes them to disk.
    virtual void Save() = 0;

    // Bools are ints underneath: 1 or 0 written, anything but 0 read as true.
    virtual bool GetBool(std::string_view keyName, bool defaultValue) const = 0;
    virtual void SetBool(std::string_view keyName, bool value) = 0;
    virtual int GetInt(std::string_view keyName, int defaultValue) const = 0;
    virtual void SetInt(std::string_view keyName, int value) = 0;
    virtual std::string GetString(std::string_view keyName, std::string_view defaultValue) const = 0;
    virtual void SetString(std::string_view keyName, std::string_view value) = 0;
};

}  // namespace qf
