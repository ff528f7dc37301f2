// The player services in the whole game, headless: the settings panels of both scenes, the
// support mail, the rate-us flow and the in-app review, as a player reaches them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/device/DeviceInfo.h"
#include "engine/device/UrlOpener.h"
#include "engine/services/LocalInAppReview.h"
#include "game/debug/savegames/DebugSavegameViews.h"
#include "game/persistence/flags/IFlagsPersistence.h"
#include "game/persistence/signin/IAuthenticationService.h"
#include "game/services/rateus/RateUsModel.h"
#include "game/services/rateus/RateUsPanelView.h"
#include "game/services/settings/SettingsPanelPresenter.h"
#include "game/services/settings/SettingsPanelView.h"
#include "game/ui/panels/IPanelManagementService.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

// Frames to run after opening or closing a panel, enough for its animation to end before its state
// is checked.
constexpr int kPanelFrames = 60;

// The names from the scene root down to the object, as a press by path takes them.
std::string PathOf(const engine::scene::GameObject& object) {
    // Parents are put in front one at a time, so an object C under B under A gives A/B/C.
    std::string path = object.Name();
    for (auto* parent = object.GetTransform().Parent(); parent; parent = parent->Parent())
        path = parent->GetGameObject().Name() + "/" + path;
    return path;
}

// Each test starts the game itself through StartAtMain, because one of them boots twice on the
// same world to see what was stored. The helpers build press paths from the live panel, so a test
// need not know under which root the panel was placed.
class PlayerServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The opener's handler and last link are static and outlive a test; without clearing them
        // a link opened by an earlier test could satisfy a check here.
        engine::device::UrlOpener::SetHandler({});
        engine::device::UrlOpener::ClearLastUrl();
    }

    // May be called again after Shutdown: the same world then boots on the files that the first
    // run left behind.
    void StartAtMain() {
        world.Boot();
        ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    }
    // A failed assert leaves only this helper and not the test, which is why tests check Panel()
    // for null before using it.
    void OpenMainSettings() {
        // The main screen HUD's settings button, as the player opens it.
        ASSERT_NE(world.Press("MainScreenCanvas/SettingsButton").Clicked, nullptr);
        world.Game().RunFrames(kPanelFrames);
    }
    // Searched anew on each call, so the result stays right after a restart or a scene change.
    // Hidden panels are found too, which lets a test ask a closed panel whether it is visible.
    SettingsPanelView* Panel() { return world.Game().Scenes().FindObjectOfType<SettingsPanelView>(true); }
    // The panel must exist, as it is dereferenced here and in PanelButton.
    std::string RowToggle(const char* row) {
        return PathOf(Panel()->GetGameObject()) + "/Panel/Content/" + row + "/Switch";
    }
    std::string PanelButton(const char* button) {
        return PathOf(Panel()->GetGameObject()) + "/Panel/Content/" + button;
    }
    // Without a panel the result is a text that matches no object, so Press fails and prints the
    // reason.
    std::string RateUsButton(const char* button) {
        auto* panel = world.Game().Scenes().FindObjectOfType<RateUsPanelView>(true);
        return panel ? PathOf(panel->GetGameObject()) + "/Panel/" + button : std::string("no rate-us panel");
    }
    // Demands that something was clicked, so a button that is hidden, covered or missing fails
    // here with its path.
    void Press(const std::string& path) { ASSERT_NE(world.Press(path.c_str()).Clicked, nullptr) << path; }

    AppLogCapture log;
    GameWorld world{GameWorld::WithConsent()};
};

// Release builds hide the button.
#ifdef QF_DEVELOPMENT_BUILD
TEST_F(PlayerServicesTest, TheDebugButtonOpensTheDebugSavegamePanelAndClosingItBringsTheSettingsBack) {
    StartAtMain();
    OpenMainSettings();
    ASSERT_NE(Panel(), nullptr);
    // The path is taken from the button the view refers to, so the test does not depend on where
    // the button sits in the panel.
    Press(PathOf(Panel()->DebugSavegameButton().GetGameObject()));
    world.Game().RunFrames(kPanelFrames);
    auto* debugPanel = world.Game().Scenes().FindObjectOfType<DebugSavegamePanelView>(true);
    ASSERT_NE(debugPanel, nullptr) << "made on first use";
    EXPECT_TRUE(debugPanel->Visible());
    EXPECT_FALSE(Panel()->Visible()) << "the settings panel makes way";

    // Only the debug panel is closed; the settings panel must return by itself, without being
    // opened again.
    world.Game().RootContainer()->Resolve<IPanelManagementService>()->Close<DebugSavegamePanelView>();
    world.Game().RunFrames(kPanelFrames);
    EXPECT_FALSE(debugPanel->Visible());
    EXPECT_TRUE(Panel()->Visible()) << "and comes back";
}
#endif

TEST_F(PlayerServicesTest, TheSwitchesShowTheStoredStatesAndAChangeSurvivesARestart) {
    StartAtMain();
    OpenMainSettings();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->Visible());
    EXPECT_EQ(Panel()->Header()->GetText(), "Settings");
    EXPECT_FALSE(Panel()->QuitButton().GetGameObject().ActiveSelf()) << "no quit on the main screen";
    EXPECT_TRUE(Panel()->DebugSavegameButton().GetGameObject().ActiveSelf()) << "a development build";
    EXPECT_TRUE(Panel()->MusicToggle().IsOn());
    EXPECT_FALSE(Panel()->VibrationToggle().IsOn()) << "the desktop starts with vibration off";
    // The sign-in state depends on the authentication service, so the expected label follows from
    // it rather than being fixed.
    const bool signedIn =
        world.Game().RootContainer()->Resolve<IAuthenticationService>()->IsAuthenticated()->Value();
    EXPECT_EQ(Panel()->AuthenticationView().Button()->Label()->GetText(),
              signedIn ? AuthenticationView::SignOutText : AuthenticationView::SignInText);

    // One switch goes from on to off and the other from off to on, so neither stored value can be
    // a default. The sound switch is left alone to show that it keeps its state.
    Press(RowToggle("MusicRow"));
    Press(RowToggle("VibrationRow"));
    world.Game().RunFrames(2);
    // The file is read only after the shutdown, when the preferences have been written. Switches
    // are stored as integers, 0 for off and 1 for on.
    world.Shutdown();
    const auto stored = world.PreferencesFile()["int"];
    EXPECT_EQ(stored["Audio.MusicEnabled"], 0);
    EXPECT_EQ(stored["Haptics.VibrationEnabled"], 1);
    EXPECT_EQ(stored["Audio.SfxEnabled"], 1);

    // Starts the game a second time on the same stored preferences; the panel must now show what
    // was pressed in the first run.
    StartAtMain();
    OpenMainSettings();
    EXPECT_FALSE(Panel()->MusicToggle().IsOn());
    EXPECT_TRUE(Panel()->SoundsToggle().IsOn());
    EXPECT_TRUE(Panel()->VibrationToggle().IsOn());
}

// What Python's standard URL parser makes of the link: the address, the subject and the body.
nlohmann::json ParsedByPython(const std::string& link) {
    // The link travels in a file and not on the command line, so the shell never interprets its
    // characters such as the ampersand.
    const auto folder = std::filesystem::temp_directory_path();
    const auto input = folder / "qf-mail-link.txt";
    // The temporary stream is closed at the end of this statement, so the whole link is on disk
    // before Python reads it.
    std::ofstream(input, std::ios::trunc) << link;
    // Strict parsing makes a malformed query an error instead of dropping the bad part, and blank
    // values are kept so that an empty field still shows among the keys. The parser gives a list
    // for each key, which is why callers take element 0.
    const std::string command =
        "python3 -c \"import json,sys,urllib.parse as u; l=open(sys.argv[1]).read(); p=u.urlsplit(l); "
        "q=u.parse_qs(p.query, keep_blank_values=True, strict_parsing=True); "
        "print(json.dumps({'scheme': p.scheme, 'to': u.unquote(p.path), 'keys': sorted(q), "
        "'subject': q['subject'], 'body': q['body']}))\" " +
        input.string();
    std::string output;
    // If Python fails, nothing is printed to the pipe and output stays empty.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        ::pclose(pipe);
    }
    // With exceptions turned off, empty or broken output gives a discarded value, which the caller
    // asserts on.
    return nlohmann::json::parse(output, nullptr, false);
}

TEST_F(PlayerServicesTest, TheSupportMailParsesBackToItsFieldsAndRateUsOpensTheStorePage) {
    // The check of the link rests on a parser other than the game's own code, so without Python
    // there is nothing to compare against.
    if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "no python3";
    StartAtMain();
    OpenMainSettings();
    Press(PanelButton("SupportButton"));
    const auto link = engine::device::UrlOpener::LastUrl();
    ASSERT_TRUE(link);
    const auto parsed = ParsedByPython(*link);
    ASSERT_FALSE(parsed.is_discarded()) << *link;
    EXPECT_EQ(parsed["scheme"], "mailto");
    EXPECT_EQ(parsed["to"], "support@quietfloors.example");
    EXPECT_EQ(parsed["keys"], nlohmann::json::array({"body", "subject"}))
        << "the link carries no other header";
    // The user id differs between savegames, so the expected subject is put together from the
    // service's current value.
    const std::string userId = world.Game().RootContainer()->Resolve<IUserInfoService>()->GetUserId();
    EXPECT_EQ(parsed["subject"][0], "Quiet Floors Support ticket #" + userId);
    // The question is followed by two empty lines for the player's text, then version, device
    // model and operating system on a line each. Comparing the decoded body shows that line breaks
    // and spaces survive the link's encoding.
    EXPECT_EQ(parsed["body"][0], "How can we help you?\n\n\nv" +
                                     std::string(engine::device::DeviceInfo::Version()) + "\n" +
                                     engine::device::DeviceInfo::DeviceModel() + "\n" +
                                     engine::device::DeviceInfo::OperatingSystem());

    // The settings panel is still open after the support button, so the second button is pressed
    // without opening it again. LastUrl now has to hold the new link in place of the mail.
    Press(PanelButton("RateUsButton"));
    EXPECT_EQ(engine::device::UrlOpener::LastUrl(), "https://quietfloors.example")
        << "no store on the desktop";
}

TEST_F(PlayerServicesTest, QuitInTheLevelReturnsToTheMainScreenAndTheMainScreenHasNoQuit) {
    StartAtMain();
    world.SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
    // Opened through the gameplay scene's own presenter, which is what decides that the quit
    // button is shown.
    world.SceneContainer(SceneIndex::Gameplay)->Resolve<ISettingsPanelPresenter>()->Open();
    world.Game().RunFrames(kPanelFrames);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->QuitButton().GetGameObject().ActiveSelf());
    // The panel is 140 units taller here than the 1180 it has on the main screen, where the quit
    // button is hidden.
    EXPECT_EQ(Panel()->PanelRect()->SizeDelta().y, 1320);
    Press(PanelButton("QuitButton"));
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    EXPECT_FALSE(world.IsLoaded(SceneIndex::Gameplay));

    // Opening the panel again from the main screen checks that neither the quit button nor the
    // extra height is carried over from the level.
    OpenMainSettings();
    EXPECT_FALSE(Panel()->QuitButton().GetGameObject().ActiveSelf())
        << "the main screen's presenter wired it anew";
    EXPECT_EQ(Panel()->PanelRect()->SizeDelta().y, 1180);
}

// Two flows run on one savegame. The first shows the panel and stores its flags as it goes; the
// second finds them set and goes to the review without a panel.
TEST_F(PlayerServicesTest, TheFirstRateUsFlowShowsThePanelAndTheSecondAsksTheStoreDirectly) {
    StartAtMain();
    auto main = world.SceneContainer(SceneIndex::Main);
    auto model = main->Resolve<IRateUsModel>();
    auto flags = world.SavegameContainer()->Resolve<IFlagsPersistence>();
    // The returned task completes when the panel is gone and not when a button is pressed, so it
    // is checked after each step.
    auto flow = model->ShowRateUsPanel();
    world.Game().RunFrames(kPanelFrames);
    EXPECT_TRUE(flags->RateUsTriggered()) << "stored as soon as the panel has opened";
    EXPECT_FALSE(flow.IsCompleted());

    Press(RateUsButton("RateButton"));
    world.Game().RunFrames(10);
    EXPECT_TRUE(flags->RateUsReviewTriggered());
    // The local review service writes a line for each call it gets. Two lines are expected after
    // the first flow's review, the request and the launch, and at least four once the second flow
    // has asked again.
    const auto reviews = engine::services::JsonLinesJournal::ReadLines(
        world.BackendPath() / engine::services::LocalInAppReview::CallsFileName);
    EXPECT_GE(reviews.size(), 2u) << "the review was requested and launched";
    EXPECT_FALSE(flow.IsCompleted()) << "the panel stays open";
    // The review has already been asked for on this savegame, so the same button now opens the
    // store page instead.
    Press(RateUsButton("RateButton"));
    EXPECT_EQ(engine::device::UrlOpener::LastUrl(), "https://quietfloors.example");

    Press(RateUsButton("NotNowButton"));
    world.Game().RunFrames(kPanelFrames);
    EXPECT_TRUE(flow.IsCompleted());
    // One event is expected for each press so far: twice the rate button and once the one that
    // closes the panel.
    const auto interactions = world.AnalyticsEvents("ui_interaction");
    ASSERT_EQ(interactions.size(), 3u);
    // Finds the action by its value and not by the parameter's name or position. The type is
    // checked first because reading a number as a string would throw; an event without a match
    // gives an empty text and fails the comparison.
    const auto action = [](const nlohmann::ordered_json& event) {
        for (const auto& parameter : event["parameters"])
            if (parameter["value"].is_string() &&
                parameter["value"].get<std::string>().find("star") != std::string::npos)
                return parameter["value"].get<std::string>();
        return std::string();
    };
    EXPECT_EQ(action(interactions[0]), "five_stars");
    EXPECT_EQ(action(interactions[1]), "five_stars");
    EXPECT_EQ(action(interactions[2]), "onetofour_stars") << "the extra close button";

    // Ten frames are enough because this flow has no panel to animate or wait for.
    auto second = model->ShowRateUsPanel();
    world.Game().RunFrames(10);
    EXPECT_TRUE(second.IsCompleted()) << "no panel the second time";
    EXPECT_GE(engine::services::JsonLinesJournal::ReadLines(world.BackendPath() /
                                                            engine::services::LocalInAppReview::CallsFileName)
                  .size(),
              4u);
}

// Covers the two ends of a flow that involve none of its own buttons; a flow left waiting in
// either case would hold up whoever awaits it forever.
TEST_F(PlayerServicesTest, ARateUsFlowEndsWhenItsPanelIsClosedAnyOtherWayOrItsSceneEnds) {
    StartAtMain();
    auto model = world.SceneContainer(SceneIndex::Main)->Resolve<IRateUsModel>();
    auto flow = model->ShowRateUsPanel();
    world.Game().RunFrames(kPanelFrames);
    // Closes the panel from outside the flow, so the flow has to learn of it from the panel and
    // not from a press.
    world.SceneContainer(SceneIndex::Main)->Resolve<IPanelManagementService>()->CloseAllPanels();
    world.Game().RunFrames(kPanelFrames);
    EXPECT_TRUE(flow.IsCompleted());

    // A fresh savegame's flow that never sees its panel open still ends with the main screen.
    world.SavegameContainer()->Resolve<IFlagsPersistence>()->SetRateUsTriggered(false);
    // The flag was cleared above so that this flow takes the panel's way again. No frame is run
    // before the scene switch, so the flow is still waiting for its panel when the main scene goes
    // away.
    auto pending = model->ShowRateUsPanel();
    world.SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
    EXPECT_TRUE(pending.IsCompleted());
}

}  // namespace
}  // namespace qf::startup_testing
