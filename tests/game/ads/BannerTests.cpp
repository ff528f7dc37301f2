/*
 * Checks the banner's height calculation, when it may be shown or hidden, and how it recovers from
 * failed loads. The tests use the shared ad world and read the outcome from the banner's
 * properties, its logger and the network's journal. Screen size and density are set through the
 * static Screen class, so the fixture puts the density back afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/Screen.h"
#include "tests/game/ads/AdsTestWorld.h"

namespace qf::ads::testing {
namespace {

using ::testing::ElementsAre;

class BannerTest : public AdsWorld {
  protected:
    // The density is shared by the whole process. Setting it back in the destructor also covers a
    // test that stops early.
    ~BannerTest() override { engine::device::Screen::SetDpi(160); }
};

TEST_F(BannerTest, HeightsFollowTheDensityAndTheCanvas) {
    struct Case {
        float dpi;
        int screenHeight;
        float canvasHeight;
        float pixels;
        float canvasPixels;
    };
    // The scale is dpi/160 rounded to a whole number, times 50 units: 420/160=2.625 gives 3, so
    // 150 pixels. Canvas pixels are pixels*canvasHeight/screenHeight: 150*1500/2400=93.75. A
    // screen height of 0 must give 0, not a division by zero.
    const std::vector<Case> cases{
        {420, 2400, 1500, 150, 93.75f},
        {400, 2400, 1200, 100, 50},  // 2.5 rounds to the even 2
        {480, 1920, 1920, 150, 150},
        {480, 0, 1920, 150, 0},  // a minimised window leaves no room to make
    };
    Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        engine::device::Screen::Override screen(1080, c.screenHeight);
        engine::device::Screen::SetDpi(c.dpi);
        // The height in units stays at 50 for all densities; only the pixel values scale.
        EXPECT_FLOAT_EQ(banner->GetHeightInUnits(-1), 50);
        EXPECT_FLOAT_EQ(banner->GetHeightInPixels(320), c.pixels);
        EXPECT_FLOAT_EQ(banner->GetHeightInCanvasPixels(c.canvasHeight, -1), c.canvasPixels);
    }
}

TEST_F(BannerTest, ShowBeforeTheFirstLoadIsRefusedAndHideAlwaysAsks) {
    Build();
    banner->Show();
    EXPECT_THAT(bannerLogger->Errors(), ElementsAre("Trying to show Ad when it's not ready!"));
    EXPECT_FALSE(banner->IsShowing()->Value());
    // The request reaches the network even though nothing is showing.
    banner->Hide();
    EXPECT_EQ(journal->Count("HideBanner"), 1u);
    EXPECT_FALSE(banner->IsShowing()->Value());

    Seconds(1);
    EXPECT_TRUE(banner->IsReady()->Value());
    banner->Show();
    EXPECT_TRUE(banner->IsShowing()->Value());
    ASSERT_TRUE(network->VisibleBanner());
    EXPECT_EQ(journal->EntriesOf("SetBannerPlacement")[0].Args["placement"], "GameplayBanner");
}

TEST_F(BannerTest, InTheEditorTheBannerCountsAsReadyFromTheStart) {
    // Replaced before Build, which hands the platform to the banner. No frame runs afterwards, so
    // the readiness can't come from a load.
    platform = std::make_shared<FixedPlatform>(engine::device::Platform::LinuxEditor);
    Build();
    EXPECT_TRUE(banner->IsReady()->Value());
}

TEST_F(BannerTest, AFailedLoadDestroysItsBannerBeforeTheNextIsCreatedAndTheAttemptsKeepCounting) {
    script.Banner.FailLoads = 2;
    script.Banner.LoadSeconds = 0;
    Build();
    // Attempts fall at about 0, 5 and 15 seconds, so 16 take in the third, which succeeds.
    Seconds(16);
    std::vector<std::string> bannerCalls;
    for (const auto& entry : journal->Entries()) {
        const auto& call = entry.Call;
        // The journal also holds the other units' calls, and entries without a format; the empty
        // default lets those be skipped.
        if (entry.Args.value("format", "") != "Banner") continue;
        if (call == "CreateBanner" || call == "DestroyBanner" || call == "LoadFailed" || call == "Loaded")
            bannerCalls.push_back(call);
    }
    EXPECT_THAT(bannerCalls, ElementsAre("CreateBanner", "LoadFailed", "DestroyBanner", "CreateBanner",
                                         "LoadFailed", "DestroyBanner", "CreateBanner", "Loaded"));
    EXPECT_TRUE(banner->IsReady()->Value());
    // Stays at 2 after the success, unlike the full-screen units, whose attempt goes back to 0.
    EXPECT_EQ(banner->RetryAttempt(), 2);
}

}  // namespace
}  // namespace qf::ads::testing
