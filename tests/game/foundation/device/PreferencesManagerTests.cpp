/*
 * Checks typed preferences kept in a key-value store: their defaults, their keys, how values are
 * encoded and when they reach the disk. The fixture gives a test its own temporary folder and a
 * store over it, and Manager wraps that store for a chosen platform. Many tests write through the
 * manager and read the store directly, or the other way round, so an error in one direction cannot
 * hide behind the same error in the other. A change is visible at once to users of the same store
 * but needs Save to reach another store over the folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "game/foundation/device/PreferencesManager.h"

namespace qf {
namespace {

namespace fs = std::filesystem;
using engine::device::Platform;
using engine::device::PreferenceStore;

class PreferencesManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qf-prefs-XXXXXX").string();
        // mkdtemp fills in the unique name inside the buffer, so the pattern is the real path
        // afterwards. The fatal assertion ends the setup on failure, before a store is made over a
        // folder that does not exist.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _folder = pattern;
        _store = std::make_shared<PreferenceStore>(_folder);
    }
    void TearDown() override {
        // Passing an error code keeps a failed removal from throwing; the result is of no interest
        // to the test.
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    // Returns a new manager on each call, but over the same store, so what one manager sets
    // another can read. The platform matters for the vibration default.
    PreferencesManager Manager(Platform platform = Platform::LinuxPlayer) {
        return PreferencesManager(_store, platform);
    }

    fs::path _folder;
    std::shared_ptr<PreferenceStore> _store;
};

TEST_F(PreferencesManagerTest, FreshInstallReadsTheRegisterDefaults) {
    auto preferences = Manager();
    // Nothing has been written yet, so these reads show the defaults alone: consent is off until
    // given, while music and effects start on.
    EXPECT_FALSE(preferences.GdprAccepted());
    EXPECT_TRUE(preferences.MusicEnabled());
    EXPECT_TRUE(preferences.SfxEnabled());
    EXPECT_EQ(preferences.SignInState(), 0);
    EXPECT_EQ(preferences.UserId(), "");
    EXPECT_EQ(preferences.FirebaseId(), "");
    EXPECT_EQ(preferences.AdvertisingId(), "");
    EXPECT_EQ(preferences.QuickSavegame(), "");
    EXPECT_EQ(preferences.AppleUserId(), "");
    EXPECT_EQ(preferences.TestLevelJsonString(), "");
}

TEST_F(PreferencesManagerTest, VibrationDefaultsOnOnlyOnIphone) {
    const struct {
        Platform platform;
        bool enabled;
    } cases[] = {{Platform::Android, false},
                 {Platform::IPhonePlayer, true},
                 {Platform::LinuxPlayer, false},
                 {Platform::WindowsPlayer, false},
                 {Platform::OSXEditor, false}};
    for (const auto& c : cases) {
        // The cases only read, so the store stays empty and the platform alone decides each
        // answer.
        EXPECT_EQ(Manager(c.platform).VibrationEnabled(), c.enabled) << engine::device::ToString(c.platform);
    }
    auto iphone = Manager(Platform::IPhonePlayer);
    // Once a value is stored the platform no longer matters: the iPhone default is true, but the
    // stored false is returned.
    iphone.SetVibrationEnabled(false);
    EXPECT_FALSE(iphone.VibrationEnabled()) << "a stored choice wins over the default";
}

TEST_F(PreferencesManagerTest, BoolAccessorsStoreOneOrZeroUnderTheirKey) {
    // The keys are spelled out here because values already saved on devices are found by them;
    // renaming a key would make the saved value look unset.
    const struct {
        const char* key;
        std::function<void(PreferencesManager&, bool)> set;
    } cases[] = {
        {"Gdpr.Accepted", [](PreferencesManager& p, bool v) { p.SetGdprAccepted(v); }},
        {"Audio.MusicEnabled", [](PreferencesManager& p, bool v) { p.SetMusicEnabled(v); }},
        {"Audio.SfxEnabled", [](PreferencesManager& p, bool v) { p.SetSfxEnabled(v); }},
        {"Haptics.VibrationEnabled", [](PreferencesManager& p, bool v) { p.SetVibrationEnabled(v); }},
    };
    auto preferences = Manager();
    for (const auto& c : cases) {
        c.set(preferences, true);
        // The fallback of -1 is neither 1 nor 0, so a setter that wrote under another key fails
        // both checks instead of passing the second by luck.
        EXPECT_EQ(_store->GetInt(c.key, -1), 1) << c.key;
        c.set(preferences, false);
        EXPECT_EQ(_store->GetInt(c.key, -1), 0) << c.key;
    }
}

TEST_F(PreferencesManagerTest, StringAndIntAccessorsUseTheirKey) {
    // Each row joins a key with its setter and getter, so the round trip and the key itself are
    // both checked.
    const struct {
        const char* key;
        std::function<void(PreferencesManager&, const std::string&)> set;
        std::function<std::string(const PreferencesManager&)> get;
    } cases[] = {
        {"UserInfo.Id", [](auto& p, const auto& v) { p.SetUserId(v); },
         [](const auto& p) { return p.UserId(); }},
        {"UserInfo.FirebaseId", [](auto& p, const auto& v) { p.SetFirebaseId(v); },
         [](const auto& p) { return p.FirebaseId(); }},
        {"Advertising.Id", [](auto& p, const auto& v) { p.SetAdvertisingId(v); },
         [](const auto& p) { return p.AdvertisingId(); }},
        {"Savegame.QuickSave", [](auto& p, const auto& v) { p.SetQuickSavegame(v); },
         [](const auto& p) { return p.QuickSavegame(); }},
        {"Auth.AppleUserIdKey", [](auto& p, const auto& v) { p.SetAppleUserId(v); },
         [](const auto& p) { return p.AppleUserId(); }},
        {"LevelEditor.TestLevel", [](auto& p, const auto& v) { p.SetTestLevelJsonString(v); },
         [](const auto& p) { return p.TestLevelJsonString(); }},
    };
    auto preferences = Manager();
    for (const auto& c : cases) {
        // The value contains the key and thus differs per row, which exposes a getter that reads a
        // neighbour's key.
        const std::string value = std::string("value of ") + c.key;
        c.set(preferences, value);
        EXPECT_EQ(_store->GetString(c.key), value) << c.key;
        EXPECT_EQ(c.get(preferences), value) << c.key;
    }

    preferences.SetSignInState(2);
    // An int is stored as given; 2 would be lost if this went through the bool accessors.
    EXPECT_EQ(_store->GetInt("SignInState", -1), 2);
    EXPECT_EQ(preferences.SignInState(), 2);
}

TEST_F(PreferencesManagerTest, AnyNonZeroIntReadsAsTrue) {
    auto preferences = Manager();
    // Writes behind the manager's back. The manager returns the new value, so it reads the store
    // on each query and keeps no copy of its own.
    _store->SetInt("Audio.MusicEnabled", 2);
    EXPECT_TRUE(preferences.MusicEnabled());
    _store->SetInt("Gdpr.Accepted", -1);
    EXPECT_TRUE(preferences.GdprAccepted());

    preferences.SetMusicEnabled(false);
    // Writing through the bool setter brings the stored value back to the plain form: the 2
    // becomes 0, not some other number.
    EXPECT_EQ(_store->GetInt("Audio.MusicEnabled", -1), 0);
    EXPECT_FALSE(preferences.MusicEnabled());
}

TEST_F(PreferencesManagerTest, GenericAccessorsPassTheCallersDefault) {
    auto preferences = Manager();
    EXPECT_EQ(preferences.GetInt("remote_config.interstitial_show_interval", 3), 3);
    EXPECT_TRUE(preferences.GetBool("Some.Flag", true));
    // The same key is read with the opposite default. Getting false shows that the read above did
    // not store its default.
    EXPECT_FALSE(preferences.GetBool("Some.Flag", false));
    EXPECT_EQ(preferences.GetString("Some.Text", "fallback"), "fallback");

    preferences.SetInt("remote_config.interstitial_show_interval", 5);
    // With 5 stored, the caller's 3 is ignored.
    EXPECT_EQ(preferences.GetInt("remote_config.interstitial_show_interval", 3), 5);
}

TEST_F(PreferencesManagerTest, NullOrEmptyStringIsStoredAsEmpty) {
    auto preferences = Manager();
    preferences.SetUserId("player-1");
    // A default-constructed view has a null data pointer and length 0. It must overwrite
    // "player-1" with an empty value and keep the key, not remove it.
    preferences.SetUserId(std::string_view());
    EXPECT_TRUE(_store->HasKey("UserInfo.Id"));
    // The fallback "unset" would come back if the key were missing, so it tells an empty value
    // from no value.
    EXPECT_EQ(_store->GetString("UserInfo.Id", "unset"), "");
    EXPECT_EQ(preferences.UserId(), "");

    preferences.SetString("Some.Text", "");
    EXPECT_EQ(preferences.GetString("Some.Text", "fallback"), "")
        << "an empty value is stored, not left unset";
}

TEST_F(PreferencesManagerTest, ChangesReachTheDiskOnlyWithSave) {
    auto preferences = Manager();
    preferences.SetGdprAccepted(true);
    EXPECT_TRUE(preferences.GdprAccepted()) << "visible in the same run without Save";
    // A second store over the same folder sees only what is on disk, which stands in for a restart
    // of the game. The consent is not there yet.
    EXPECT_FALSE(PreferencesManager(std::make_shared<PreferenceStore>(_folder)).GdprAccepted());

    preferences.Save();
    // The store is built anew after Save; one made earlier might have read the folder before the
    // change.
    EXPECT_TRUE(PreferencesManager(std::make_shared<PreferenceStore>(_folder)).GdprAccepted());
}

TEST_F(PreferencesManagerTest, InstanceIsOneObjectOverTheGameStore) {
    // The shared manager works on the shared store, so that store is pointed at this test's folder
    // before either of them is used.
    PreferenceStore::ConfigureInstance(_folder);

    const auto& first = PreferencesManager::Instance();
    EXPECT_EQ(first.get(), PreferencesManager::Instance().get());

    first->SetUserId("shared-user");
    // Reading through the store's own instance shows that both singletons meet in one store and
    // not in two over the same folder.
    EXPECT_EQ(PreferenceStore::Instance().GetString("UserInfo.Id"), "shared-user");
    EXPECT_EQ(first->VibrationEnabled(), false) << "the desktop is neither Android nor iPhone";
}

}  // namespace
}  // namespace qf
