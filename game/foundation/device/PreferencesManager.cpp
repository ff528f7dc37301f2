/*
 * Maps each named preference to a fixed key and default, then passes it through the typed
 * accessors at the end to one shared store. The named getters and setters hold no values
 * themselves, so a value set here is read back from the store, and a missing key yields the
 * default without writing it. Changes stay in memory until Save(). The platform matters only for
 * the vibration default.
 */
#include "game/foundation/device/PreferencesManager.h"

#include <stdexcept>
#include <utility>

namespace qf {

namespace {

// Each key ties a getter to its setter and to values stored earlier. Changing the text orphans the
// stored value, and the getter falls back to its default as if nothing had been set.
constexpr std::string_view GdprAcceptedKey = "Gdpr.Accepted";
constexpr std::string_view MusicEnabledKey = "Audio.MusicEnabled";
constexpr std::string_view SfxEnabledKey = "Audio.SfxEnabled";
constexpr std::string_view VibrationEnabledKey = "Haptics.VibrationEnabled";
constexpr std::string_view UserIdKey = "UserInfo.Id";
constexpr std::string_view FirebaseIdKey = "UserInfo.FirebaseId";
constexpr std::string_view AdvertisingIdKey = "Advertising.Id";
constexpr std::string_view SignInStateKey = "SignInState";
constexpr std::string_view QuickSavegameKey = "Savegame.QuickSave";
constexpr std::string_view AppleUserIdKey = "Auth.AppleUserIdKey";
constexpr std::string_view TestLevelKey = "LevelEditor.TestLevel";

// The process-wide store lives for the whole process; the pointer only borrows it.
std::shared_ptr<engine::device::PreferenceStore> BorrowInstanceStore() {
    // The aliasing constructor with an empty owner gives a pointer that is not null, so it passes
    // the constructor's check, yet owns nothing: its use count is 0 and dropping the last copy
    // never deletes the store.
    return std::shared_ptr<engine::device::PreferenceStore>(std::shared_ptr<void>(),
                                                            &engine::device::PreferenceStore::Instance());
}

}  // namespace

PreferencesManager::PreferencesManager() : PreferencesManager(BorrowInstanceStore()) {}

PreferencesManager::PreferencesManager(std::shared_ptr<engine::device::PreferenceStore> store,
                                       engine::device::Platform platform)
    : _store(std::move(store)), _platform(platform) {
    // Tests the member because the parameter has been moved from and is empty by this point.
    if (!_store) throw std::invalid_argument("store");
}

// Defaults to false, so consent counts as given only once it has been stored.
bool PreferencesManager::GdprAccepted() const { return GetBool(GdprAcceptedKey, false); }
void PreferencesManager::SetGdprAccepted(bool value) { SetBool(GdprAcceptedKey, value); }
// Music and sound effects are on until the player's choice is stored.
bool PreferencesManager::MusicEnabled() const { return GetBool(MusicEnabledKey, true); }
void PreferencesManager::SetMusicEnabled(bool value) { SetBool(MusicEnabledKey, value); }
bool PreferencesManager::SfxEnabled() const { return GetBool(SfxEnabledKey, true); }
void PreferencesManager::SetSfxEnabled(bool value) { SetBool(SfxEnabledKey, value); }
// The default is worked out on each read and never stored, so it follows the platform given at
// construction until a value is set.
bool PreferencesManager::VibrationEnabled() const {
    return GetBool(VibrationEnabledKey, DefaultVibrationEnabled());
}
void PreferencesManager::SetVibrationEnabled(bool value) { SetBool(VibrationEnabledKey, value); }
std::string PreferencesManager::UserId() const { return GetString(UserIdKey, ""); }
void PreferencesManager::SetUserId(std::string_view value) { SetString(UserIdKey, value); }
std::string PreferencesManager::QuickSavegame() const { return GetString(QuickSavegameKey, ""); }
void PreferencesManager::SetQuickSavegame(std::string_view value) { SetString(QuickSavegameKey, value); }
std::string PreferencesManager::AdvertisingId() const { return GetString(AdvertisingIdKey, ""); }
void PreferencesManager::SetAdvertisingId(std::string_view value) { SetString(AdvertisingIdKey, value); }
// Reads 0 when nothing is stored, so a stored 0 and a missing key look the same to the caller.
int PreferencesManager::SignInState() const { return GetInt(SignInStateKey, 0); }
void PreferencesManager::SetSignInState(int value) { SetInt(SignInStateKey, value); }
std::string PreferencesManager::AppleUserId() const { return GetString(AppleUserIdKey, ""); }
void PreferencesManager::SetAppleUserId(std::string_view value) { SetString(AppleUserIdKey, value); }
std::string PreferencesManager::FirebaseId() const { return GetString(FirebaseIdKey, ""); }
void PreferencesManager::SetFirebaseId(std::string_view value) { SetString(FirebaseIdKey, value); }
std::string PreferencesManager::TestLevelJsonString() const { return GetString(TestLevelKey, ""); }
void PreferencesManager::SetTestLevelJsonString(std::string_view value) { SetString(TestLevelKey, value); }

void PreferencesManager::Save() { _store->Save(); }

bool PreferencesManager::GetBool(std::string_view keyName, bool defaultValue) const {
    // The default travels as an int too: with true and a missing key the store returns 1, and 1 !=
    // 0 gives true. A stored 2 also reads as true.
    return _store->GetInt(keyName, defaultValue ? 1 : 0) != 0;
}

void PreferencesManager::SetBool(std::string_view keyName, bool value) {
    _store->SetInt(keyName, value ? 1 : 0);
}

int PreferencesManager::GetInt(std::string_view keyName, int defaultValue) const {
    return _store->GetInt(keyName, defaultValue);
}

void PreferencesManager::SetInt(std::string_view keyName, int value) { _store->SetInt(keyName, value); }

std::string PreferencesManager::GetString(std::string_view keyName, std::string_view defaultValue) const {
    return _store->GetString(keyName, defaultValue);
}

// An empty view, the null of a string here, is stored as "" rather than left unset, so the key
// reads "" afterwards and not the caller's default.
void PreferencesManager::SetString(std::string_view keyName, std::string_view value) {
    _store->SetString(keyName, value);
}

// Only IPhonePlayer yields true; Android, desktop and any other platform start with vibration off.
bool PreferencesManager::DefaultVibrationEnabled() const {
    if (_platform == engine::device::Platform::Android) return false;
    return _platform == engine::device::Platform::IPhonePlayer;
}

}  // namespace qf
