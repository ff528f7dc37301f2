/*
 * Drives a scripted ad network frame by frame and checks the events it sends and the calls it
 * journals. Make builds a network from a script and subscribes the fixture to its events; Start
 * then gives consent, key and user and lets initialization finish. Load, Show and the banner calls
 * take effect as frames pass, so the tests step the scheduler with Frames or Seconds before
 * reading the received events. Full-screen ads end by themselves unless the network was set
 * interactive, in which case they wait for CloseAd.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/services/LocalAdNetwork.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::SchedulerFixture;
using testing::TemporaryFolder;

class LocalAdNetworkTest : public SchedulerFixture {
  protected:
    // Replaces the network and the subscription but keeps the journal and the received events, so
    // a test that calls it in a loop clears received first.
    void Make(AdNetworkScript script = {}) {
        network = std::make_shared<LocalAdNetwork>(std::move(script), journal);
        events = network->Events()->Subscribe([this](const AdEvent& event) { received.push_back(event); });
    }

    // Consent and key have to be in place before InitializeSdk, which records the one and needs
    // the other. The frames afterwards are needed because initialization completes on a later
    // frame, not inside the call.
    void Start() {
        network->SetHasUserConsent(true);
        network->SetSdkKey("key");
        network->SetUserId("player-1");
        network->InitializeSdk();
        Frames(2);
    }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const auto& event : received) kinds.push_back(ToString(event.Kind));
        return kinds;
    }

    // Frames until the seconds of real time have passed (at 60 frames a second).
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60) + 1); }

    std::shared_ptr<MemoryJournal> journal = std::make_shared<MemoryJournal>();
    std::shared_ptr<LocalAdNetwork> network;
    rx::DisposablePtr events;
    std::vector<AdEvent> received;
};

TEST_F(LocalAdNetworkTest, StartsOnALaterFrameWithTheConsentAndWithoutWritingTheKey) {
    Make();
    int started = 0;
    auto subscription = network->OnSdkInitialized()->Subscribe([&](const rx::Unit&) { ++started; });
    network->SetHasUserConsent(true);
    network->SetSdkKey("secret-key");
    network->InitializeSdk();
    EXPECT_FALSE(network->IsInitialized());
    EXPECT_EQ(started, 0);
    Frames(1);
    EXPECT_TRUE(network->IsInitialized());
    EXPECT_EQ(started, 1);
    const auto init = journal->EntriesOf("InitializeSdk");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].Args["hasUserConsent"], true);
    // The key was handed over in SetSdkKey, so all journal entries are searched, not just the one
    // for initialization.
    for (const auto& entry : journal->Entries())
        EXPECT_EQ(entry.Args.dump().find("secret-key"), std::string::npos);
}

TEST_F(LocalAdNetworkTest, WithoutAKeyTheServiceNeverStarts) {
    Make();
    network->InitializeSdk();
    Frames(3);
    EXPECT_FALSE(network->IsInitialized());
    // The failure is journaled once, however many frames follow.
    EXPECT_EQ(journal->Count("SdkInitializationFailed"), 1u);
}

TEST_F(LocalAdNetworkTest, ALoadFillsAfterHalfASecondByDefault) {
    Make();
    Start();
    network->Load(AdFormat::Rewarded, "rewarded-unit");
    // 29 frames at 60 a second are about 0.48 s, just short of the default load time of 0.5 s; the
    // 3 below bring it to about 0.53 s.
    Frames(29);
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(network->IsReady(AdFormat::Rewarded, "rewarded-unit"));
    Frames(3);
    ASSERT_EQ(Kinds(), std::vector<std::string>{"Loaded"});
    EXPECT_EQ(received[0].Format, AdFormat::Rewarded);
    EXPECT_TRUE(network->IsReady(AdFormat::Rewarded, "rewarded-unit"));
    // Readiness belongs to the pair of format and unit: the same unit name under another format is
    // not ready.
    EXPECT_FALSE(network->IsReady(AdFormat::Interstitial, "rewarded-unit"));
}

TEST_F(LocalAdNetworkTest, ScriptedFailuresAndLoadsBeforeTheStart) {
    AdNetworkScript script;
    script.Interstitial.FailLoads = 2;
    Make(script);
    // A load before the start fails with code -1 and must not use up a scripted failure. That is
    // why the three loads after Start still give two no-fill errors and then an ad.
    network->Load(AdFormat::Interstitial, "unit");
    Seconds(0.6);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].Kind, AdEventKind::LoadFailed);
    EXPECT_EQ(received[0].Error.Code, -1);

    Start();
    received.clear();
    for (int i = 0; i < 3; ++i) {
        network->Load(AdFormat::Interstitial, "unit");
        Seconds(0.6);
    }
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"LoadFailed", "LoadFailed", "Loaded"}));
    EXPECT_EQ(received[0].Error.ToString(), "Code: 204, Message: No fill");
}

TEST_F(LocalAdNetworkTest, HeadlessFullScreenAdsCloseThemselvesAfterTheirTime) {
    struct Case {
        AdFormat format;
        bool reward;
        std::vector<std::string> kinds;
    };
    // The reward flag is written to the rewarded script only, so the interstitial row sets it to
    // true and still expects no RewardReceived.
    const std::vector<Case> cases{
        {AdFormat::Rewarded, true, {"Loaded", "Displayed", "RewardReceived", "RevenuePaid", "Hidden"}},
        {AdFormat::Rewarded, false, {"Loaded", "Displayed", "RevenuePaid", "Hidden"}},
        {AdFormat::Interstitial, true, {"Loaded", "Displayed", "RevenuePaid", "Hidden"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.format));
        AdNetworkScript script;
        script.Rewarded.Reward = c.reward;
        script.Rewarded.AdSeconds = script.Interstitial.AdSeconds = 2;
        received.clear();
        Make(script);
        Start();
        network->Load(c.format, "unit");
        Seconds(0.6);
        network->Show(c.format, "unit", "AdLivesRefill");
        // Show uses up the loaded ad at once, before the frame on which Displayed arrives.
        EXPECT_FALSE(network->IsReady(c.format, "unit"));
        ASSERT_TRUE(network->ShowingAd());
        Frames(1);
        EXPECT_EQ(Kinds().back(), "Displayed");
        // Seconds(1) is 61 frames, which with the one above makes about 1.03 s of a 2 s ad, hence
        // the tolerance of 0.05. The 67 frames that follow pass the end, and the ad hides without
        // a CloseAd.
        Seconds(1);
        EXPECT_NEAR(network->ShowingAd()->SecondsLeft, 1, 0.05);
        Seconds(1.1);
        EXPECT_EQ(Kinds(), c.kinds);
        EXPECT_FALSE(network->ShowingAd());
        EXPECT_EQ(received.back().Info.Placement, "AdLivesRefill");
    }
}

TEST_F(LocalAdNetworkTest, InAWindowTheAdWaitsForItsCloseAndPaysOnlyWhenItRanToTheEnd) {
    for (bool closeEarly : {true, false}) {
        SCOPED_TRACE(closeEarly);
        AdNetworkScript script;
        script.Rewarded.AdSeconds = 1;
        received.clear();
        Make(script);
        // Interactive mode keeps the ad up after its time has run out.
        network->SetInteractive(true);
        Start();
        network->Load(AdFormat::Rewarded, "unit");
        Seconds(0.6);
        network->Show(AdFormat::Rewarded, "unit", "DailyFreeCoins");
        Frames(2);
        // Two frames into a one-second ad is too early for the reward; revenue is still paid and
        // Hidden still follows.
        if (closeEarly) network->CloseAd();
        Seconds(3);
        // Three seconds are well past the ad's length, yet it must still be showing with its
        // countdown held at 0 rather than going negative. Only the close ends it.
        if (!closeEarly) {
            ASSERT_TRUE(network->ShowingAd());
            EXPECT_TRUE(network->ShowingAd()->Rewarded);
            EXPECT_EQ(network->ShowingAd()->SecondsLeft, 0);
            network->CloseAd();
            Frames(2);
        }
        EXPECT_FALSE(network->ShowingAd());
        const std::vector<std::string> expected =
            closeEarly
                ? std::vector<std::string>{"Loaded", "Displayed", "RevenuePaid", "Hidden"}
                : std::vector<std::string>{"Loaded", "Displayed", "RewardReceived", "RevenuePaid", "Hidden"};
        EXPECT_EQ(Kinds(), expected);
    }
}

TEST_F(LocalAdNetworkTest, ShowWithoutAReadyAdOrOverAnotherAdFailsToDisplay) {
    Make();
    Start();
    network->Show(AdFormat::Interstitial, "unit", "LevelStartInterstitial");
    // The failure comes on the next frame, never from inside Show, so a caller is not called back
    // in the middle of its own call.
    EXPECT_TRUE(received.empty());
    Frames(1);
    ASSERT_EQ(Kinds(), std::vector<std::string>{"DisplayFailed"});

    network->Load(AdFormat::Interstitial, "unit");
    network->Load(AdFormat::Rewarded, "unit");
    Seconds(0.6);
    network->Show(AdFormat::Interstitial, "unit", "LevelStartInterstitial");
    // Both formats are loaded, so this one can only fail because the interstitial is already up.
    network->Show(AdFormat::Rewarded, "unit", "AdLivesRefill");
    Frames(1);
    EXPECT_EQ(received.back().Kind, AdEventKind::DisplayFailed);
    EXPECT_EQ(received.back().Format, AdFormat::Rewarded);
}

TEST_F(LocalAdNetworkTest, BannersLoadPayAndReportTheirPlaceOnTheScreen) {
    device::Screen::Override screen(1080, 2400);
    // 480 dpi is 3 pixels per layout unit, so the 1080 x 2400 screen measures 360 x 800 units. A
    // bottom banner 50 units tall starts at 800 - 50 = 750.
    device::Screen::SetDpi(480);
    Make();
    Start();
    network->CreateBanner("banner", BannerPosition::BottomCenter);
    network->SetBannerBackgroundColor("banner", 0, 0, 0, 1);
    network->SetBannerPlacement("banner", "GameplayBanner");
    network->ShowBanner("banner");
    // Showing a banner before its load has filled only records the wish; it appears once the load
    // is done.
    EXPECT_FALSE(network->VisibleBanner());
    Seconds(0.6);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"Loaded", "RevenuePaid"}));
    EXPECT_EQ(received[1].Info.Placement, "GameplayBanner");
    EXPECT_EQ(network->GetBannerLayout("banner"), (BannerLayout{0, 750, 360, 50}));
    auto visible = network->VisibleBanner();
    ASSERT_TRUE(visible);
    // VisibleBanner reports pixels where GetBannerLayout reports units: 750 x 3 = 2250 and 50 x 3
    // = 150.
    EXPECT_FLOAT_EQ(visible->Y, 2250);
    EXPECT_FLOAT_EQ(visible->Height, 150);

    network->HideBanner("banner");
    EXPECT_FALSE(network->VisibleBanner());
    // A banner created anew drops the load of the old one.
    network->CreateBanner("banner", BannerPosition::TopCenter);
    network->DestroyBanner("banner");
    Seconds(0.6);
    // Still the two events from the first banner: destroying the new one before its load time has
    // passed also cancels its Loaded.
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(network->GetBannerLayout("banner"), BannerLayout{});
    // The density is set through a static call, so it is put back to one pixel per unit for the
    // tests that follow.
    device::Screen::SetDpi(160);
}

TEST_F(LocalAdNetworkTest, TheFolderFormReadsItsScriptAndWritesItsJournal) {
    TemporaryFolder folder;
    folder.Write("script.json", R"({"ads": {"initSeconds": 0, "rewarded": {"fill": false, "loadSeconds": 0},
                                            "banner": {"heightUnits": "tall"}}})");
    auto local = LocalAdNetwork::InFolder(folder.Path());
    EXPECT_FALSE(local->Script().Rewarded.Fill);
    EXPECT_EQ(local->Script().Rewarded.LoadSeconds, 0);
    // A value of the wrong type is ignored and the default of 50 stays, without spoiling the rest
    // of the script.
    EXPECT_EQ(local->Script().Banner.HeightUnits, 50);
    EXPECT_TRUE(local->Script().Interstitial.Fill);
    local->SetHasUserConsent(false);
    local->Load(AdFormat::Rewarded, "unit");
    // The file is read while the network is still alive, so each call has to reach the disk as it
    // is made. A load before initialization is journaled too.
    auto lines = JsonLinesJournal::ReadLines(folder.Path() / LocalAdNetwork::CallsFileName);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], "SetHasUserConsent");
    EXPECT_EQ(lines[1]["call"], "Load");
    EXPECT_EQ(lines[1]["args"]["format"], "Rewarded");
}

}  // namespace
}  // namespace engine::services
