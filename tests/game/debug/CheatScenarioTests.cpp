/*
 * Works the cheats through the debug panel of a complete running game and looks for the effect in
 * the game itself. The fixture boots a GameWorld to the main screen and picks up the panel that
 * the game started; a test then presses or sets options by category and name and runs frames until
 * the effect shows. One long test walks a table with a case for each option except the crash,
 * while the others look closer at single cheats, the panel's lifetime and the forced crash. The
 * clipboard, the quality level and the vibrator's journal belong to the whole process, so they are
 * put back after use.
 */
#ifdef QF_DEVELOPMENT_BUILD

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/debugpanel/DebugPanel.h"
#include "engine/device/Clipboard.h"
#include "engine/device/DeviceInfo.h"
#include "engine/device/ForcedCrash.h"
#include "engine/device/LocalNotifications.h"
#include "engine/device/PreferenceStore.h"
#include "engine/device/Vibrator.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/Journal.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/SqliteStore.h"
#include "engine/ui/Image.h"
#include "game/ads/CheatVideoAdState.h"
#include "game/ads/IAdService.h"
#include "game/ads/max/IMaxBanner.h"
#include "game/debug/cheats/CrashlyticsCheatContainer.h"
#include "game/economy/CurrencyType.h"
#include "game/economy/currencies/ICurrenciesPersistence.h"
#include "game/economy/energy/IDiscountedEnergyModel.h"
#include "game/economy/energy/IEnergyModel.h"
#include "game/foundation/time/ITimeProvider.h"
#include "game/gameplay/touchcontrol/TouchControlView.h"
#include "game/persistence/cloud/ICloudSaveService.h"
#include "game/persistence/savegame/Savegame.h"
#include "game/persistence/signin/IAuthenticationService.h"
#include "game/services/haptics/VibrationService.h"
#include "game/services/notifications/IPushNotificationStorage.h"
#include "game/shop/ShopModel.h"
#include "game/shop/panels/ShopPanelViews.h"
#include "game/startup/hud/GameplayHudView.h"
#include "game/ui/panels/IPanelManagementService.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf {
namespace {

using engine::debugpanel::DebugPanel;
using engine::debugpanel::OptionValue;
using startup_testing::AppLogCapture;
using startup_testing::GameWorld;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The whole development build settled on the main screen, its debug panel filled by the root and
// savegame contexts.
class CheatScenarioTest : public ::testing::Test {
  protected:
    CheatScenarioTest() : world(GameWorld::WithConsent()) {
        world.Boot();
        // EXPECT, because GoogleTest's fatal assertions cannot be used in a constructor. If the
        // game does not settle, the failure is recorded and the test body still runs.
        EXPECT_TRUE(world.RunUntilSettled(SceneIndex::Main));
        panel = DebugPanel::Instance();
    }
    // The clipboard outlives the world, so it is emptied to keep one test's text out of the next.
    ~CheatScenarioTest() override { engine::device::Clipboard::SetText(""); }

    // Reads the local ad network's journal file afresh on each call and returns the call names in
    // file order, so back() is the latest call at that moment.
    std::vector<std::string> AdNetworkCalls() {
        std::vector<std::string> calls;
        for (const auto& line : engine::services::JsonLinesJournal::ReadLines(
                 world.BackendPath() / engine::services::LocalAdNetwork::CallsFileName))
            calls.push_back(line["call"]);
        return calls;
    }

    // Resolved anew each time: loading a savegame rebuilds the savegame context, and a model kept
    // from before would belong to the old one.
    std::shared_ptr<IEnergyModel> Energy() { return world.SavegameContainer()->Resolve<IEnergyModel>(); }

    // Reads the live savegame's data, so the result follows a replaced savegame without anything
    // to refresh.
    int Coins() {
        return world.Savegames()->Savegame()->Data->Currencies->Currencies.at(CurrencyType::Coins);
    }

    std::string SavegameWithCoins(int coins) {
        auto json = nlohmann::json::parse(world.Savegames()->GetSavegameJsonString());
        // Only the balance is changed, so the text stays a complete savegame. Currencies are keyed
        // by a number written as text, and "0" is the entry that Coins() reads back after a load.
        json["Data"]["Currencies"]["Currencies"]["0"] = coins;
        return json.dump();
    }

    GameWorld world;
    std::shared_ptr<DebugPanel> panel;
};

TEST_F(CheatScenarioTest, TheRootSavegameAndMainScreenContextsFillTheirCategories) {
    ASSERT_NE(panel, nullptr) << "a development build starts the panel";
    // ElementsAre checks the order too. "GamePlay" is absent because that category exists only
    // while a level runs.
    EXPECT_THAT(panel->Categories(),
                ElementsAre("Ads", "Crashlytics", DebugPanel::DefaultCategory, "Game", "Graphics", "Info",
                            "Player Prefs", "Push Notifications", "Savegame", "Time", "Vibration"));
    std::vector<std::string> crashlytics;
    for (const auto& option : panel->OptionsOf("Crashlytics")) crashlytics.push_back(option->Name());
    EXPECT_THAT(crashlytics, ElementsAre("Log Error", "_crashCategory", "Crash"));
    // The backend id arrives with the sign-in, after the savegame context built its names: they
    // show the ids of that moment until "Update Ids" builds them again.
    const auto infoNames = [&] {
        std::vector<std::string> names;
        for (const auto& option : panel->OptionsOf("Info")) names.push_back(option->Name());
        return names;
    };
    const std::vector<std::string> before = infoNames();
    // Four options: the "Update Ids" button and one button each for the savegame, device and
    // Firebase ids, the last of them at index 3.
    ASSERT_EQ(before.size(), 4u);
    EXPECT_THAT(before[3], ::testing::StartsWith("FirebaseId: "));
    // Pressing "Update Ids" before the id is stored would only build the names from the empty id
    // again, so the test waits for it first.
    ASSERT_TRUE(
        world.Game().RunUntil([] { return !PreferencesManager::Instance()->FirebaseId().empty(); }, 600));
    EXPECT_TRUE(panel->Press("Info", "Update Ids"));
    EXPECT_THAT(infoNames(),
                ElementsAre("Update Ids", "SavegameId: " + world.Savegames()->Savegame()->Id,
                            "DeviceId: " + engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier(),
                            "FirebaseId: " + PreferencesManager::Instance()->FirebaseId()));
}

// Every option but the crash, pressed or set once: none throws and each leaves its effect.
TEST_F(CheatScenarioTest, EveryCheatDoesWhatItSays) {
    // Created before the first case, because the closing loop looks through the errors of the
    // whole run.
    AppLogCapture log;
    // One row of the table: act uses the option, check looks for its effect afterwards. The two
    // names are also compared with the panel's own list at the end, so they have to match it
    // exactly.
    struct Case {
        const char* category;
        // An id button of "Info" by the id's name, before ": ".
        const char* option;
        std::function<void()> act;
        std::function<void()> check;
    };
    auto root = world.Game().RootContainer();
    auto banner = root->Resolve<IMaxBanner>();
    auto ads = root->Resolve<IAdService>();
    auto vibration = root->Resolve<IVibrationService>();
    // The banner cases look at IsShowing right after the press, without running frames, so the
    // banner has to be ready beforehand.
    ASSERT_TRUE(world.Game().RunUntil([&] { return banner->IsReady()->Value(); }, 600));
    std::vector<std::string> vibrations;
    // SetJournal hands back the journal it replaces, which is kept so that it can be put back at
    // the end.
    auto previousJournal = engine::device::Vibrator::SetJournal(
        [&](std::string_view, const nlohmann::ordered_json& args) { vibrations.push_back(args.dump()); });
    std::vector<std::type_index> opened;
    auto openedPanels = root->Resolve<IPanelManagementService>()->OnOpened()->Subscribe(
        [&](const std::type_index& view) { opened.push_back(view); });
    // The n-th option of that name: the vibration presets repeat theirs.
    const auto optionAt = [&](const char* category, const std::string& name, int occurrence) {
        // The && makes occurrence count down on matching names only. With occurrence 1 the first
        // match sees 1 and is passed over, and the second sees 0 and is returned.
        for (const auto& option : panel->OptionsOf(category))
            if (option->Name() == name && occurrence-- == 0) return option;
        // Fewer matches than asked for give an empty pointer, which editPreset turns into a test
        // failure.
        return std::shared_ptr<engine::debugpanel::DebugOption>();
    };
    const auto pressId = [&](const std::string& id) {
        // An id button carries the id's current value in its name, so only the start is compared:
        // rfind with position 0 can match nowhere else.
        for (const auto& option : panel->OptionsOf("Info"))
            if (option->Name().rfind(id + ": ", 0) == 0) return panel->Press("Info", option->Name());
        return false;
    };
    // Each preset vibrates as its options were last set.
    const auto editPreset = [&](int group, std::shared_ptr<VibrationSettings> preset) {
        // Both presets list the same three option names, so group selects the set: 0 for the
        // select-tile preset, 1 for the match-tiles preset.
        auto type = optionAt("Vibration", "VibrationTypeAndroid", group);
        auto duration = optionAt("Vibration", "VibrateDuration", group);
        auto amplitude = optionAt("Vibration", "VibrateAmplitude", group);
        ASSERT_TRUE(type && duration && amplitude);
        EXPECT_TRUE(type->Write(static_cast<int>(VibrationTypeAndroid::Custom)));
        // 30 for group 0 and 31 for group 1, so a value written to the wrong preset would show up
        // in the journal.
        EXPECT_TRUE(duration->Write(30 + group));
        // Above the limit on purpose: the journal entry below has to show 255, so the amplitude
        // must be capped before it reaches the vibrator.
        EXPECT_TRUE(amplitude->Write(300));
        vibration->SetVibrationEnabled(true);
        // Drops what has been recorded so far, the heading button's own vibration included, so
        // that exactly one entry is left to compare.
        vibrations.clear();
        vibration->Vibrate(*preset);
        EXPECT_THAT(
            vibrations,
            ElementsAre(nlohmann::ordered_json{{"milliseconds", 30 + group}, {"amplitude", 255}}.dump()));
    };
    const std::string savegameId = world.Savegames()->Savegame()->Id;
    std::size_t adCalls = 0;
    auto cloud = world.Game().RootContainer()->Resolve<ICloudSaveService>();
    const auto signedIn = [&] {
        return world.Game().RootContainer()->Resolve<IAuthenticationService>()->IsAuthenticated()->Value();
    };
    // The record's savegame text as the cloud service reads it.
    const auto cloudText = [&]() -> std::string {
        // The read completes while the game runs, so frames have to pass before its result may be
        // taken. The two fallback texts make a failed read or a missing record show up as a plain
        // mismatch in the caller's comparison.
        auto read = cloud->RetrieveCloudSaveJson({});
        EXPECT_TRUE(world.Game().RunUntil([&] { return read.IsCompleted(); }, 120));
        if (!read.IsCompletedSuccessfully()) return "the read failed";
        return read.Result().value_or("no record");
    };
    const auto cloudBackups = [&] {
        std::size_t count = 0;
        auto store = engine::services::SqliteStore::InFolder(world.BackendPath());
        store->Read([&](engine::services::SqliteStore& db) {
            // Counts the rows of all backups, whatever stands before and after "/Backups/" in the
            // path. The case can then ask for exactly one more than before without knowing the new
            // backup's name.
            auto select = db.Prepare("SELECT path FROM nodes WHERE path LIKE '%/Backups/%'");
            while (select.Step()) ++count;
        });
        return count;
    };
    // Set by a case's act and read by its check, so it has to live outside both lambdas, which
    // capture it by reference.
    std::size_t backupsBefore = 0;
    std::size_t errorsBefore = 0;
    // The order matters, as all cases share one running game. CloudSaveStore saves the 0 coins
    // that CloudSaveLoad has to bring back, ZeroEnergy empties what FiveSecondsToRecharge waits to
    // see refilled, and HideUI comes last because it leaves the main screen for a level.
    std::vector<Case> cases{
        {"Crashlytics", "Log Error", [&] { EXPECT_TRUE(panel->Press("Crashlytics", "Log Error")); },
         [&] {
             ASSERT_FALSE(log.Of(LogKind::Error).empty());
             EXPECT_THAT(log.Of(LogKind::Error).back().message, HasSubstr("Crashlytics Test Error"));
         }},
        {"Crashlytics", "_crashCategory",
         [&] { EXPECT_TRUE(panel->SetValue("Crashlytics", "_crashCategory", 2)); },
         [&] { EXPECT_EQ(panel->Value("Crashlytics", "_crashCategory"), OptionValue(2)); }},
        {"Time", "TimeScale", [&] { EXPECT_TRUE(panel->SetValue("Time", "TimeScale", 0.5f)); },
         [&] { EXPECT_EQ(world.Game().Loop().TimeScale(), 0.5f); }},
        {"Time", "TimeScale", [&] { EXPECT_TRUE(panel->SetValue("Time", "TimeScale", -3.0f)); },
         [&] {
             EXPECT_EQ(world.Game().Loop().TimeScale(), 0.0f) << "time stops, it never runs backwards";
             EXPECT_EQ(panel->Value("Time", "TimeScale"), OptionValue(0.0f));
             // Back to normal speed, because later cases depend on game time moving on, such as
             // the five-second recharge.
             panel->SetValue("Time", "TimeScale", 1.0f);
         }},
        {"Info", "SavegameId", [&] { EXPECT_TRUE(panel->Press("Info", "SavegameId: " + savegameId)); },
         [&] { EXPECT_EQ(engine::device::Clipboard::GetText(), savegameId); }},
        {"Info", "Update Ids", [&] { EXPECT_TRUE(panel->Press("Info", "Update Ids")); },
         [&] { EXPECT_EQ(panel->OptionsOf("Info").size(), 4u) << "the ids are listed afresh, not twice"; }},
        {"Savegame", "CopySavegameToClipboard",
         [&] { EXPECT_TRUE(panel->Press("Savegame", "CopySavegameToClipboard")); },
         [&] {
             EXPECT_EQ(engine::device::Clipboard::GetText(), world.Savegames()->GetSavegameJsonString());
         }},
        {"Savegame", "CloudSaveStore",
         [&] {
             // The sign-in can finish after the main screen has settled, so the first cloud case
             // waits for it; the cloud cases after it rely on this wait as well.
             ASSERT_TRUE(world.Game().RunUntil([&] { return signedIn(); }, 600))
                 << "the first start signs in";
             EXPECT_TRUE(panel->Press("Savegame", "CloudSaveStore"));
         },
         [&] { EXPECT_EQ(cloudText(), world.Savegames()->GetSavegameJsonString()); }},
        {"Savegame", "RetrieveCloudSaveMetadata",
         [&] {
             // Earlier cases have already logged errors, "Log Error" among them, so only the
             // difference from this count tells something about the press.
             errorsBefore = log.Of(LogKind::Error).size();
             EXPECT_TRUE(panel->Press("Savegame", "RetrieveCloudSaveMetadata"));
         },
         [&] {
             // The metadata is read after the press has returned, so an error would turn up some
             // frames later; counting at once would miss it.
             world.Game().RunFrames(30);
             EXPECT_EQ(log.Of(LogKind::Error).size(), errorsBefore) << "read and ignored";
         }},
        {"Savegame", "BackUpSavegameToCloud",
         [&] {
             // Counted right before the press, so the check can ask for exactly one new backup.
             backupsBefore = cloudBackups();
             EXPECT_TRUE(panel->Press("Savegame", "BackUpSavegameToCloud"));
         },
         [&] {
             ASSERT_TRUE(world.Game().RunUntil([&] { return cloudBackups() == backupsBefore + 1; }, 120));
         }},
        {"Savegame", "CloudSaveLoad",
         [&] {
             // The cloud holds the savegame with 0 coins; the live one has more until the load.
             world.SavegameContainer()->Resolve<ICurrenciesPersistence>()->AddCurrency(321,
                                                                                       CurrencyType::Coins);
             EXPECT_TRUE(panel->Press("Savegame", "CloudSaveLoad"));
         },
         [&] {
             // The act has just added 321 coins, so the balance cannot be 0 until the stored copy
             // has replaced the live savegame.
             ASSERT_TRUE(world.Game().RunUntil([&] { return Coins() == 0; }, 600))
                 << "the cloud copy was adopted";
             // A replaced savegame sends the game back to the main screen, and the next cases need
             // that screen and its cheats in place again.
             EXPECT_TRUE(world.RunUntilSettled(SceneIndex::Main));
         }},
        {"Game", "GiveMeLotsOfCoins",
         [&] {
             world.SavegameContainer()->Resolve<ICurrenciesPersistence>()->AddCurrency(12345,
                                                                                       CurrencyType::Coins);
             // Pressed with at least 12345 coins in hand: a cheat that added its amount would end
             // at 112344 or more instead of 99999.
             EXPECT_TRUE(panel->Press("Game", "GiveMeLotsOfCoins"));
         },
         [&] { EXPECT_EQ(Coins(), 99999) << "exactly, whatever the balance was"; }},
        {"Game", "RemoveAllMyCoins", [&] { EXPECT_TRUE(panel->Press("Game", "RemoveAllMyCoins")); },
         [&] { EXPECT_EQ(Coins(), 0); }},
        {"Game", "ZeroEnergy", [&] { EXPECT_TRUE(panel->Press("Game", "ZeroEnergy")); },
         [&] { EXPECT_EQ(Energy()->CurrentAmount()->Value(), 0); }},
        {"Game", "FiveSecondsToRecharge", [&] { EXPECT_TRUE(panel->Press("Game", "FiveSecondsToRecharge")); },
         [&] {
             // 360 frames are six seconds at 60 frames a second, one more than the recharge needs.
             // The energy starts at 0 from the case before, so any life found here is a new one.
             world.Game().RunFrames(6 * 60);
             EXPECT_GE(Energy()->CurrentAmount()->Value(), 1) << "a life five seconds later";
         }},
        {"Game", "RestoreEnergy", [&] { EXPECT_TRUE(panel->Press("Game", "RestoreEnergy")); },
         [&] { EXPECT_EQ(Energy()->CurrentAmount()->Value(), Energy()->MaxEnergy()); }},
        {"Game", "DiscountedEnergyCheat",
         [&] { EXPECT_TRUE(panel->SetValue("Game", "DiscountedEnergyCheat", true)); },
         [&] {
             // Asks the model as well as the panel, so a value that never got beyond the panel
             // would fail here.
             EXPECT_TRUE(world.SavegameContainer()
                             ->Resolve<ICheatDiscountedEnergyModel>()
                             ->DiscountedEnergyEnabled());
             EXPECT_EQ(panel->Value("Game", "DiscountedEnergyCheat"), OptionValue(true));
         }},
        {"Info", "DeviceId", [&] { EXPECT_TRUE(pressId("DeviceId")); },
         [&] {
             EXPECT_EQ(engine::device::Clipboard::GetText(),
                       engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier());
         }},
        {"Info", "FirebaseId", [&] { EXPECT_TRUE(pressId("FirebaseId")); },
         [&] {
             EXPECT_EQ(engine::device::Clipboard::GetText(), PreferencesManager::Instance()->FirebaseId());
         }},
        {"Graphics", "CurrentQuality", [] {},
         [&] {
             // The option can only be read, so act is empty and the panel's text is compared with
             // the name of the current level.
             EXPECT_EQ(panel->Value("Graphics", "CurrentQuality"),
                       OptionValue(engine::render::QualitySettings::Levels()
                                       [engine::render::QualitySettings::GetQualityLevel()]
                                           .Name));
         }},
        {"Graphics", "SwitchQualitySettings",
         [&] { EXPECT_TRUE(panel->Press("Graphics", "SwitchQualitySettings")); },
         [&] {
             // The switch goes on from 2, the last of the three levels, round to 0. Level 2 is
             // then put back, because the setting outlives this world and the next test asserts
             // that it starts at 2.
             EXPECT_EQ(engine::render::QualitySettings::GetQualityLevel(), 0);
             engine::render::QualitySettings::SetQualityLevel(2);
         }},
        {"Graphics", "PostProcessing",
         [&] { EXPECT_TRUE(panel->SetValue("Graphics", "PostProcessing", true)); },
         [&] {
             // The renderer's figures describe a drawn frame, so one has to be drawn after the
             // switch.
             world.Game().RunFrames(1);
             EXPECT_TRUE(world.Game().Render().Renderer().Stats().PostProcessed);
             panel->SetValue("Graphics", "PostProcessing", false);
         }},
        {"Ads", "MediationDebugger",
         [&] {
             adCalls = AdNetworkCalls().size();
             EXPECT_TRUE(panel->Press("Ads", "MediationDebugger"));
         },
         [&] { EXPECT_EQ(AdNetworkCalls().back(), "ShowMediationDebugger"); }},
        {"Ads", "VideoAdState",
         [&] {
             EXPECT_TRUE(
                 panel->SetValue("Ads", "VideoAdState", static_cast<int>(CheatVideoAdState::NotAvailable)));
         },
         [&] {
             EXPECT_EQ(ads->RewardedAdState()->Value(), VideoAdState::NotAvailable);
             // Lifts the override again; otherwise the pinned state would stay in force for the
             // rest of the run.
             panel->SetValue("Ads", "VideoAdState", static_cast<int>(CheatVideoAdState::Default));
         }},
        {"Ads", "ShowBanner", [&] { EXPECT_TRUE(panel->Press("Ads", "ShowBanner")); },
         [&] { EXPECT_TRUE(banner->IsShowing()->Value()); }},
        {"Ads", "HideBanner", [&] { EXPECT_TRUE(panel->Press("Ads", "HideBanner")); },
         [&] { EXPECT_FALSE(banner->IsShowing()->Value()); }},
        {"Ads", "LogBannerLayout",
         [&] {
             adCalls = AdNetworkCalls().size();
             EXPECT_TRUE(panel->Press("Ads", "LogBannerLayout"));
         },
         [&] { EXPECT_EQ(AdNetworkCalls().size(), adCalls) << "asks nothing of the network"; }},
        {"Vibration", "SelectTileVibration",
         [&] { EXPECT_TRUE(panel->Press("Vibration", "SelectTileVibration")); },
         [&] { editPreset(0, vibration->SelectTileVibration()); }},
        {"Vibration", "MatchTilesVibration",
         [&] { EXPECT_TRUE(panel->Press("Vibration", "MatchTilesVibration")); },
         [&] { editPreset(1, vibration->MatchTilesVibration()); }},
        {"Push Notifications", "ScheduleTestNotificationIn5Seconds",
         [&] { EXPECT_TRUE(panel->Press("Push Notifications", "ScheduleTestNotificationIn5Seconds")); },
         [&] {
             // Only the presence of a stored time is checked here; the notification test further
             // down checks the five seconds themselves.
             EXPECT_TRUE(world.SavegameContainer()
                             ->Resolve<IPushNotificationStorage>()
                             ->GetCachedNotificationFireTime(PushNotificationType::Test));
         }},
        {DebugPanel::DefaultCategory, "StartAndShowFirstProgressOffer",
         [&] { EXPECT_TRUE(panel->Press(DebugPanel::DefaultCategory, "StartAndShowFirstProgressOffer")); },
         [&] {
             // The panel may open some frames after the press has returned, so the game runs until
             // the subscription reports one.
             ASSERT_TRUE(world.Game().RunUntil([&] { return !opened.empty(); }, 120));
             EXPECT_EQ(opened.back(), std::type_index(typeid(ProgressionOfferPanelView)));
         }},
        {"Player Prefs", "ClearPreferences",
         [&] { EXPECT_TRUE(panel->Press("Player Prefs", "ClearPreferences")); },
         [&] { EXPECT_FALSE(engine::device::PreferenceStore::Instance().HasKey("Gdpr.Accepted")); }},
        {"Savegame", "LoadSavegameFromClipboard",
         [&] {
             engine::device::Clipboard::SetText(SavegameWithCoins(4242));
             EXPECT_TRUE(panel->Press("Savegame", "LoadSavegameFromClipboard"));
         },
         [&] {
             // Checked before a frame has run: a load from the clipboard replaces the savegame
             // within the press, unlike the load from the cloud, which has to be waited for.
             EXPECT_EQ(Coins(), 4242);
             EXPECT_TRUE(world.RunUntilSettled(SceneIndex::Main));
         }},
        {"GamePlay", "HideUI",
         [&] {
             // The option exists only in a running level, so the act has to go there before it can
             // press anything.
             world.SceneService()->SwitchToGameplayScene();
             ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
             EXPECT_TRUE(panel->Press("GamePlay", "HideUI"));
         },
         [&] {
             EXPECT_FALSE(world.SceneContainer(SceneIndex::Gameplay)
                              ->Resolve<GameplayHudView>()
                              ->GetGameObject()
                              .ActiveSelf());
         }},
    };
    // Every option of every category has its case; "Crash" ends the process and has its own test.
    std::set<std::string> listed;
    const auto listOptions = [&](const std::string& category) {
        for (const auto& option : panel->OptionsOf(category)) {
            std::string name = option->Name();
            // Cuts the value off an id button's name, so "DeviceId: abc" becomes "DeviceId" and
            // matches the name used in the table.
            if (category == "Info" && name != "Update Ids") name = name.substr(0, name.find(": "));
            if (name != "Crash") listed.insert(category + " / " + name);
        }
    };
    // Lists what the main screen offers before a case has changed the screen or the savegame; the
    // level's category is added after the loop.
    for (const auto& category : panel->Categories()) listOptions(category);
    std::set<std::string> covered;
    // As a set, covered holds a name once however many cases use it, so the two "TimeScale" rows
    // count as one option.
    for (const Case& entry : cases) covered.insert(std::string(entry.category) + " / " + entry.option);
    // Both presets' values are set by the cases of their headings.
    for (const char* value : {"VibrationTypeAndroid", "VibrateDuration", "VibrateAmplitude"})
        covered.insert(std::string("Vibration / ") + value);

    for (const Case& entry : cases) {
        // The failing line usually lies in a lambda far from this loop, so the trace names the
        // case. A failed ASSERT leaves only its own lambda, and the loop goes on with the next
        // case.
        SCOPED_TRACE(std::string(entry.category) + " / " + entry.option);
        EXPECT_NO_THROW(entry.act());
        entry.check();
        // Run after check, so a case that looks at its effect without waiting proves that it came
        // with the press itself. The frames then let the game catch up before the next case.
        world.Game().RunFrames(2);
    }
    // The last case has left the game in the level, so its category can be listed now.
    listOptions("GamePlay");
    EXPECT_EQ(covered, listed) << "an option without a case, or a case without an option";
    // The journal and the panel subscription write to vectors local to this test, while the world
    // lives on until the fixture is destroyed, so both are detached before the vectors go.
    engine::device::Vibrator::SetJournal(previousJournal);
    openedPanels->Dispose();
    // "Currencies" with its quotes is a key of the savegame's JSON. Savegames were copied, stored
    // and loaded above, so finding the key in an error would mean that their text had leaked into
    // the log.
    for (const auto& line : log.Of(LogKind::Error))
        EXPECT_THAT(line.description, ::testing::Not(HasSubstr("\"Currencies\"")))
            << "no savegame text in the log";
}

TEST_F(CheatScenarioTest, TheQualityLevelGoesRoundAndTheGameCameraSwitchesItsPostProcessing) {
    ASSERT_EQ(engine::render::QualitySettings::Levels().size(), 3u);
    // The starting point of the round below: from 2, "High", the first press goes to 0, "Low", and
    // the second to 1, "Medium".
    ASSERT_EQ(engine::render::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(panel->Value("Graphics", "CurrentQuality"), OptionValue(std::string("High")));
    EXPECT_FALSE(panel->SetValue("Graphics", "CurrentQuality", std::string("Low"))) << "read only";
    EXPECT_TRUE(panel->Press("Graphics", "SwitchQualitySettings"));
    EXPECT_EQ(engine::render::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(panel->Value("Graphics", "CurrentQuality"), OptionValue(std::string("Low")));
    EXPECT_TRUE(panel->Press("Graphics", "SwitchQualitySettings"));
    EXPECT_EQ(panel->Value("Graphics", "CurrentQuality"), OptionValue(std::string("Medium")));
    // The presses stopped at level 1; the setting is shared by the process, so the starting level
    // is put back.
    engine::render::QualitySettings::SetQualityLevel(2);

    EXPECT_TRUE(panel->SetValue("Graphics", "PostProcessing", true));
    world.Game().RunFrames(1);
    EXPECT_TRUE(world.Game().Render().Renderer().Stats().PostProcessed);
    EXPECT_TRUE(panel->SetValue("Graphics", "PostProcessing", false));
    // Another frame is needed, as the figures would otherwise still be those of the frame drawn
    // with the effect on.
    world.Game().RunFrames(1);
    EXPECT_FALSE(world.Game().Render().Renderer().Stats().PostProcessed);
}

TEST_F(CheatScenarioTest, ASavegameFromTheClipboardReplacesTheLiveOneUnlessItIsNoneOrAScreenSwitches) {
    AppLogCapture log;
    engine::device::Clipboard::SetText("clipboard-secret-4711");
    panel->Press("Savegame", "LoadSavegameFromClipboard");
    // A load that succeeds starts a switch to the main screen, so the absence of a switch shows
    // that the text was turned down.
    EXPECT_FALSE(world.SceneService()->IsSwitching()) << "a text that is no savegame changes nothing";

    engine::device::Clipboard::SetText(SavegameWithCoins(777));
    // No frame runs between this call and the press, so the switch is still under way when the
    // load is asked for.
    world.SceneService()->SwitchToGameplayScene();
    panel->Press("Savegame", "LoadSavegameFromClipboard");
    EXPECT_EQ(Coins(), 0) << "refused while the switch runs";
    ASSERT_FALSE(log.Of(LogKind::Error).empty());
    EXPECT_THAT(log.Of(LogKind::Error).back().message, HasSubstr("scene switch"));
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));

    // The clipboard still holds the savegame with 777 coins, so the same text that was refused
    // during the switch is accepted once the level has settled.
    panel->Press("Savegame", "LoadSavegameFromClipboard");
    EXPECT_EQ(Coins(), 777);
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main))
        << "a replaced savegame goes back to the main screen";
    EXPECT_NE(panel->Find("Info", "SavegameId: " + world.Savegames()->Savegame()->Id), nullptr)
        << "the savegame context's cheats are rebuilt with the new savegame";
    // A parse error can quote its input, so both parts of each entry are searched for the marker
    // that was on the clipboard first.
    for (const auto& line : log.Of(LogKind::Error)) {
        EXPECT_THAT(line.message + line.description, ::testing::Not(HasSubstr("clipboard-secret-4711")))
            << "clipboard text is never logged";
    }
}

TEST_F(CheatScenarioTest, TheBannerShowsAndHidesAndAPinnedAdStateOverridesBothUnits) {
    auto root = world.Game().RootContainer();
    auto banner = root->Resolve<IMaxBanner>();
    auto ads = root->Resolve<IAdService>();
    ASSERT_TRUE(world.Game().RunUntil([&] { return banner->IsReady()->Value(); }, 600));
    // The starting state has to be Available: it differs from the pinned one, so the test can see
    // both the override and its removal.
    ASSERT_EQ(ads->RewardedAdState()->Value(), VideoAdState::Available);
    std::vector<std::string> names;
    for (const auto& option : panel->OptionsOf("Ads")) names.push_back(option->Name());
    EXPECT_THAT(names, ElementsAre("MediationDebugger", "VideoAdState", "ShowBanner", "HideBanner",
                                   "LogBannerLayout"));

    EXPECT_TRUE(panel->Press("Ads", "ShowBanner"));
    EXPECT_TRUE(banner->IsShowing()->Value());
    // The network's journal shows that the press got as far as the ad network and did not just
    // change the banner's own flag.
    EXPECT_EQ(AdNetworkCalls().back(), "ShowBanner");
    EXPECT_TRUE(panel->Press("Ads", "HideBanner"));
    EXPECT_FALSE(banner->IsShowing()->Value());
    EXPECT_EQ(AdNetworkCalls().back(), "HideBanner");

    EXPECT_EQ(panel->Value("Ads", "VideoAdState"), OptionValue(-1)) << "no override at start";
    EXPECT_TRUE(panel->SetValue("Ads", "VideoAdState", static_cast<int>(CheatVideoAdState::NoInternet)));
    // One option pins both kinds of ad, so the rewarded and the interstitial state have to change
    // together, and both have to come back below.
    EXPECT_EQ(ads->RewardedAdState()->Value(), VideoAdState::NoInternet);
    EXPECT_EQ(ads->InterstitialState()->Value(), VideoAdState::NoInternet);
    EXPECT_FALSE(panel->SetValue("Ads", "VideoAdState", 7)) << "names no state";
    EXPECT_TRUE(panel->SetValue("Ads", "VideoAdState", static_cast<int>(CheatVideoAdState::Default)));
    EXPECT_EQ(ads->RewardedAdState()->Value(), VideoAdState::Available) << "the real state again";
    EXPECT_EQ(ads->InterstitialState()->Value(), VideoAdState::Available);
}

TEST_F(CheatScenarioTest, TheTestNotificationIsPlannedFiveSecondsAheadAndShowsThen) {
    auto storage = world.SavegameContainer()->Resolve<IPushNotificationStorage>();
    // Taken before the press and turned into local time, because the cached fire time is local;
    // against UTC the difference would include the time zone's offset.
    const auto now = world.Game().RootContainer()->Resolve<ITimeProvider>()->UtcNow().ToLocalTime();
    EXPECT_TRUE(panel->Press("Push Notifications", "ScheduleTestNotificationIn5Seconds"));
    const auto fireTime = storage->GetCachedNotificationFireTime(PushNotificationType::Test);
    ASSERT_TRUE(fireTime);
    EXPECT_NEAR((*fireTime - now).TotalSeconds(), 5.0, 0.1);
    auto& centre = engine::device::LocalNotificationCentre::Instance();
    const auto pending = centre.Pending();
    // The notification is looked up by its contents, since the test does not know the key under
    // which it is pending.
    const bool planned = std::any_of(pending.begin(), pending.end(), [](const auto& entry) {
        return entry.second.Title == "Test Title" && entry.second.Text == "Test Content" &&
               entry.second.IntentData.empty();
    });
    EXPECT_TRUE(planned);
    ASSERT_TRUE(world.Game().RunUntil(
        [&] {
            // Fetched again on every round, because the notification is displayed only once enough
            // frames have passed. The limit of 360 frames is six seconds, one beyond the planned
            // five.
            const auto shown = centre.Displayed();
            return std::any_of(shown.begin(), shown.end(),
                               [](const auto& intent) { return intent.Title == "Test Title"; });
        },
        6 * 60));
}

TEST_F(CheatScenarioTest, TheLevelHidesAndShowsItsHudAndJoystickAndTakesItsCategoryAlongWhenItEnds) {
    EXPECT_EQ(panel->Find("GamePlay", "HideUI"), nullptr) << "not on the main screen";
    world.SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
    auto level = world.SceneContainer(SceneIndex::Gameplay);
    // A reference into the level's scene, so it is used only until the switch back to the main
    // screen.
    auto& hud = level->Resolve<GameplayHudView>()->GetGameObject();
    auto joystick = level->Resolve<TouchControlView>();
    // The base and the knob; the touch area stays as it is.
    const auto joystickAlphas = [&] {
        // The joystick is hidden by making its images transparent, while the HUD's object is
        // switched off, so the two need different checks.
        return std::vector<float>{joystick->Base().GetComponent<engine::ui::Image>()->GetColor().a,
                                  joystick->Knob().GetComponent<engine::ui::Image>()->GetColor().a};
    };
    ASSERT_TRUE(hud.ActiveSelf());

    EXPECT_TRUE(panel->Press("GamePlay", "HideUI"));
    EXPECT_FALSE(hud.ActiveSelf());
    EXPECT_THAT(joystickAlphas(), ::testing::Each(0.0f));
    // Frames pass between the presses, so the second one meets a HUD and joystick that have been
    // through updates while hidden.
    world.Game().RunFrames(2);
    EXPECT_TRUE(panel->Press("GamePlay", "HideUI"));
    EXPECT_TRUE(hud.ActiveSelf()) << "a second press brings both back";
    EXPECT_THAT(joystickAlphas(), ::testing::Each(1.0f));

    world.SceneService()->SwitchToMainScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    EXPECT_EQ(panel->Find("GamePlay", "HideUI"), nullptr) << "gone with the level";
}

TEST_F(CheatScenarioTest, TheMainScreenStartsTheFirstProgressionOfferAndOpensItsPanel) {
    auto offers = world.SavegameContainer()->Resolve<IShopModel>()->ProgressionOfferPackages();
    ASSERT_FALSE(offers.empty());
    std::vector<std::type_index> opened;
    auto panels = world.Game().RootContainer()->Resolve<IPanelManagementService>();
    auto listening =
        panels->OnOpened()->Subscribe([&](const std::type_index& view) { opened.push_back(view); });
    ASSERT_NE(panel->Find(DebugPanel::DefaultCategory, "StartAndShowFirstProgressOffer"), nullptr)
        << "the one option without a category";
    // Lets about ten seconds pass first. A countdown that had been running since the start would
    // then be ten seconds short, far outside the tolerance of one second below.
    world.Game().RunFrames(600);
    EXPECT_TRUE(panel->Press(DebugPanel::DefaultCategory, "StartAndShowFirstProgressOffer"));
    EXPECT_NEAR(offers.front()->SecondsLeft()->Value(), offers.front()->Duration().TotalSeconds(), 1.0)
        << "the offer's day starts now";
    ASSERT_TRUE(world.Game().RunUntil([&] { return !opened.empty(); }, 120));
    EXPECT_EQ(opened.back(), std::type_index(typeid(ProgressionOfferPanelView)));
    listening->Dispose();
}

TEST(DebugPanelStartTest, TheDevelopmentBuildStartsThePanelBeforeTheConsentPanelWaitsAndEndsItWithTheGame) {
    {
        // Built without WithConsent, so the game stops at the consent panel and the panel can be
        // checked before a root container exists.
        GameWorld world;
        world.Boot();
        ASSERT_TRUE(world.Game().RunUntil([&] { return world.ConsentShown(); }, 120));
        EXPECT_NE(DebugPanel::Instance(), nullptr);
        EXPECT_EQ(world.Game().RootContainer(), nullptr) << "no context has started yet";
    }
    // The inner block has destroyed the world by now, and the panel has to be gone with it.
    EXPECT_EQ(DebugPanel::Instance(), nullptr);
}

TEST(CrashlyticsCheatDeathTest, CrashEndsTheProcessWithTheChosenKind) {
    // In this style GoogleTest starts the test program anew for each death test instead of only
    // forking it, which is more reliable when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each statement runs in a child process, so the crash ends only that child and the test can
    // go on to the second kind.
    EXPECT_DEATH(engine::device::ForceCrash(engine::device::ForcedCrashCategory::Abort), "");
    EXPECT_DEATH(engine::device::ForceCrash(engine::device::ForcedCrashCategory::FatalError), "");
}

}  // namespace
}  // namespace qf

#endif
