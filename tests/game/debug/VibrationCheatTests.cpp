#ifdef QF_DEVELOPMENT_BUILD

#include "game/debug/cheats/VibrationCheatContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/debugpanel/DebugPanel.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"

namespace qf {
namespace {

using engine::debugpanel::DebugPanel;
using engine::debugpanel::OptionValue;
using engine::device::Platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Derives every answer from the one stored value. LinuxPlayer gets false from all the questions,
// so it counts as neither mobile nor editor.
class PlatformOf : public IPlatformProvider {
  public:
    explicit PlatformOf(engine::device::Platform platform) : _platform(platform) {}
    bool IsMobile() const override { return IsAndroid() || IsIos(); }
    bool IsAndroid() const override { return _platform == Platform::Android; }
    bool IsIos() const override { return _platform == Platform::IPhonePlayer; }
    bool IsEditor() const override { return _platform == Platform::LinuxEditor; }
    engine::device::Platform Platform() const override { return _platform; }

  private:
    engine::device::Platform _platform;
};

// The two presets, as the service hands them out.
class PresetVibrations : public IVibrationService {
  public:
    bool VibrationEnabled() const override { return true; }
    void SetVibrationEnabled(bool) override {}
    // Hands out the same object on each call, so an edit made through the cheats can be read from
    // the public fields below.
    std::shared_ptr<VibrationSettings> SelectTileVibration() const override { return selectTile; }
    std::shared_ptr<VibrationSettings> MatchTilesVibration() const override { return matchTiles; }
    void Vibrate(const VibrationSettings&) override {}

    std::shared_ptr<VibrationSettings> selectTile = std::make_shared<VibrationSettings>();
    std::shared_ptr<VibrationSettings> matchTiles = std::make_shared<VibrationSettings>();
};

class VibrationCheatTest : public ::testing::Test {
  protected:
    VibrationCheatTest() : panel(DebugPanel::Initialize(loop)) {}
    // Runs before the members are destroyed, so the panel is shut down while its frame loop still
    // exists.
    ~VibrationCheatTest() override { DebugPanel::Shutdown(); }

    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const auto& option : panel->OptionsOf("Vibration")) names.push_back(option->Name());
        return names;
    }

    // Has to stay above the panel: members are built in order of declaration, and the panel is
    // initialised with this loop.
    engine::loop::FrameLoop loop{{std::make_shared<engine::loop::VirtualClock>(1.0 / 60)}};
    std::shared_ptr<DebugPanel> panel;
    std::shared_ptr<PresetVibrations> service = std::make_shared<PresetVibrations>();
};

TEST_F(VibrationCheatTest, EachPlatformListsItsOwnOptions) {
    // Two groups of four, each a preset's own entry followed by its type, duration and amplitude.
    // The last three names are the same in both groups, so a name alone does not tell which preset
    // an option edits.
    const std::vector<std::string> vibrator{
        "SelectTileVibration", "VibrationTypeAndroid", "VibrateDuration", "VibrateAmplitude",
        "MatchTilesVibration", "VibrationTypeAndroid", "VibrateDuration", "VibrateAmplitude"};
    struct Case {
        Platform platform;
        std::vector<std::string> options;
    };
    // The Linux player lists the same options as Android, the iPhone only the two preset entries,
    // and the editor none.
    for (const Case& c : {Case{Platform::Android, vibrator},
                          Case{Platform::IPhonePlayer, {"SelectTileVibration", "MatchTilesVibration"}},
                          Case{Platform::LinuxEditor, {}}, Case{Platform::LinuxPlayer, vibrator}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        VibrationCheatContainer cheats(service, std::make_shared<PlatformOf>(c.platform));
        cheats.Initialize();
        EXPECT_EQ(Listed(), c.options);
        // The panel counts one container before the cheats add theirs, so 2 means registered and 1
        // means left out.
        EXPECT_EQ(panel->ContainerCount(), c.options.empty() ? 1u : 2u)
            << "an empty dynamic container is never registered";
        // Without this the options would still be listed when the next platform is checked.
        cheats.Dispose();
    }
}

TEST_F(VibrationCheatTest, TheValuesEditTheServicesOwnPresetsWithinTheVibratorsRanges) {
    VibrationCheatContainer cheats(service, std::make_shared<PlatformOf>(Platform::Android));
    cheats.Initialize();
    const auto options = panel->OptionsOf("Vibration");
    ASSERT_EQ(options.size(), 8u);
    // Index 4 heads the second group at priority 5, so the entry after it has 6: position and
    // priority are not the same number.
    EXPECT_EQ(options[5]->SortPriority(), 6) << "the second group starts at 5";

    EXPECT_TRUE(options[5]->Write(static_cast<int>(VibrationTypeAndroid::HeavyClick)));
    EXPECT_TRUE(options[6]->Write(40));
    EXPECT_TRUE(options[7]->Write(128));
    EXPECT_EQ(service->matchTiles->VibrationTypeAndroid(), VibrationTypeAndroid::HeavyClick);
    EXPECT_EQ(service->matchTiles->VibrateDuration(), 40);
    EXPECT_EQ(service->matchTiles->VibrateAmplitude(), 128);
    EXPECT_EQ(service->selectTile->VibrateDuration(), 4) << "the first preset is untouched";

    struct Case {
        int written;
        int duration;
        int amplitude;
    };
    // The same number goes to duration and amplitude, which limit it differently. Writing -5 gives
    // 0 and 1, and 999 stays 999 as a duration but becomes 255 as an amplitude. The amplitude
    // keeps -1 as it is, although other values below 1 are raised to 1.
    for (const Case& c : {Case{-5, 0, 1}, Case{0, 0, 1}, Case{999, 999, 255}, Case{-1, 0, -1}}) {
        SCOPED_TRACE(c.written);
        // Write also returns true when the value was limited, so success does not mean that the
        // number was stored unchanged.
        EXPECT_TRUE(options[2]->Write(c.written));
        EXPECT_TRUE(options[3]->Write(c.written));
        EXPECT_EQ(service->selectTile->VibrateDuration(), c.duration);
        EXPECT_EQ(service->selectTile->VibrateAmplitude(), c.amplitude);
        EXPECT_EQ(options[3]->Read(), OptionValue(c.amplitude)) << "the panel shows what would play";
    }
    // A type is refused when the number matches no effect, whereas durations and amplitudes are
    // limited instead.
    EXPECT_FALSE(options[1]->Write(9)) << "names no Android effect";
    options[0]->Invoke();
    cheats.Dispose();
}

TEST_F(VibrationCheatTest, TheIphoneEditsTheFeedbackKindOfEachPreset) {
    VibrationCheatContainer cheats(service, std::make_shared<PlatformOf>(Platform::IPhonePlayer));
    cheats.Initialize();
    // The name is enough here, since the iPhone list holds each one once.
    EXPECT_TRUE(
        panel->SetValue("Vibration", "MatchTilesVibration", static_cast<int>(VibrationTypeIos::Rigid)));
    EXPECT_EQ(service->matchTiles->VibrationTypeIos(), VibrationTypeIos::Rigid);
    // The other preset still has its initial kind, which shows that the write reached one preset
    // only.
    EXPECT_EQ(service->selectTile->VibrationTypeIos(), VibrationTypeIos::Error);
    EXPECT_EQ(panel->Find("Vibration", "SelectTileVibration")->SortPriority(), 0);
    EXPECT_EQ(panel->Find("Vibration", "MatchTilesVibration")->SortPriority(), 1);
    cheats.Dispose();
}

}  // namespace
}  // namespace qf

#endif
