/*
 * Fakes for tests that need a build flag, a platform or saved preferences without a real device.
 * The two providers answer from a value fixed in the constructor, so an object gives the same
 * answers for its whole life. The preferences bundle puts a real store and manager on top of a
 * temporary folder and shares them by pointer with the code under test.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/DeviceInfo.h"
#include "engine/device/PreferenceStore.h"
#include "game/foundation/device/IEnvironmentProvider.h"
#include "game/foundation/device/IPlatformProvider.h"
#include "game/foundation/device/PreferencesManager.h"
#include "game/foundation/logging/ILogger.h"
#include "tests/engine/services/ServicesTestSupport.h"
#include "tests/support/RecordingLogger.h"

namespace qf::attribution_testing {

using qf::testing::RecordingLogger;

class FakeEnvironmentProvider : public IEnvironmentProvider {
  public:
    explicit FakeEnvironmentProvider(bool isDebugBuild) : _isDebugBuild(isDebugBuild) {}
    bool IsDebugBuild() const override { return _isDebugBuild; }

  private:
    bool _isDebugBuild;
};

// Answers as the game would on that platform, with the editor as a platform of its own.
class FakePlatformProvider : public IPlatformProvider {
  public:
    explicit FakePlatformProvider(engine::device::Platform platform) : _platform(platform) {}
    // Derived from the two phone checks, so an editor platform counts as neither mobile nor
    // Android nor iOS.
    bool IsMobile() const override { return IsAndroid() || IsIos(); }
    bool IsAndroid() const override { return _platform == engine::device::Platform::Android; }
    bool IsIos() const override { return _platform == engine::device::Platform::IPhonePlayer; }
    bool IsEditor() const override {
        return _platform == engine::device::Platform::LinuxEditor ||
               _platform == engine::device::Platform::OSXEditor ||
               _platform == engine::device::Platform::WindowsEditor;
    }
    engine::device::Platform Platform() const override { return _platform; }

  private:
    engine::device::Platform _platform;
};

// Member order matters: initializers run top to bottom, so the folder must exist before the store
// asks for its path, and the store before the manager takes it. Destruction runs in reverse, with
// the folder last.
class TemporaryPreferences {
  public:
    engine::services::testing::TemporaryFolder folder;
    std::shared_ptr<engine::device::PreferenceStore> store =
        std::make_shared<engine::device::PreferenceStore>(folder.Path());
    std::shared_ptr<PreferencesManager> manager = std::make_shared<PreferencesManager>(store);
};

}  // namespace qf::attribution_testing
