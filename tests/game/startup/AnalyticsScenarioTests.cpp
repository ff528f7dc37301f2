/*
 * Plays whole game runs and checks which events reached analytics and attribution, with their
 * parameters, order and number. Each test boots a world, waits for a settled scene, acts through
 * the savegame or its container, and then asks the world for the recorded events by name.
 * ParameterNames pins the layout of an event and Value picks out one parameter. Session numbers
 * are kept in the savegame, so replacing the savegame changes what the next session reports.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/items/IItemCatalog.h"
#include "game/economy/transactions/ITransactionProcessor.h"
#include "game/persistence/savegame/Savegame.h"
#include "tests/game/startup/GameWorld.h"
#include "tests/game/startup/StartupTestSupport.h"

namespace qf::startup_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The order of the parameter array is kept, so ElementsAre on the result also fails when
// parameters merely swap places.
std::vector<std::string> ParameterNames(const nlohmann::ordered_json& event) {
    std::vector<std::string> names;
    for (const auto& parameter : event["parameters"]) names.push_back(parameter["name"]);
    return names;
}

// Gives the first parameter of that name. A missing one yields JSON null, which makes the
// comparison fail with a readable message instead of throwing.
nlohmann::ordered_json Value(const nlohmann::ordered_json& event, const std::string& name) {
    for (const auto& parameter : event["parameters"]) {
        if (parameter["name"] == name) return parameter["value"];
    }
    return nullptr;
}

TEST(AnalyticsScenarioTest, TheFirstLaunchSendsOneSessionStartWithTheMetadataAndNothingToAttribution) {
    GameWorld world(GameWorld::WithConsent());
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    world.Game().RunFrames(30);

    const auto sessions = world.AnalyticsEvents("custom_session_start");
    ASSERT_THAT(sessions, SizeIs(1));
    EXPECT_THAT(ParameterNames(sessions[0]),
                ElementsAre("is_debug", "perf_ram_usage", "perf_average_fps", "custom_session_number",
                            "firebase_id", "adjust_id", "advertising_id", "device_id", "current_energy"));
    // Sent as the text "True", not as a JSON boolean.
    EXPECT_EQ(Value(sessions[0], "is_debug"), "True");
    EXPECT_EQ(Value(sessions[0], "custom_session_number"), 1);
    EXPECT_EQ(Value(sessions[0], "current_energy"), 5);
    EXPECT_EQ(Value(sessions[0], "device_id"),
              engine::device::DeviceInfo::Instance().DeviceUniqueIdentifier());
    EXPECT_EQ(sessions[0]["userId"], world.Savegames()->Savegame()->Id);
    EXPECT_THAT(world.AnalyticsEvents("startup_loading_time"), SizeIs(1));
    EXPECT_THAT(world.AttributionCalls("TrackEvent"), IsEmpty());
    // The counter is stored as well as sent, which is why the next test has to set it back to 0 in
    // the savegame it swaps in.
    EXPECT_EQ(world.Savegames()->Savegame()->Data->Analytics->LastSessionNumber, 1);
}

TEST(AnalyticsScenarioTest, AfterASavegameReplacementTheEventsCarryTheLiveSavegamesIdAndNoSecondStartUpTime) {
    GameWorld world(GameWorld::WithConsent());
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    auto savegames = world.Savegames();
    // Copied before the overwrite, since the live savegame answers with the new id afterwards.
    const std::string firstId = savegames->Savegame()->Id;

    // Another player's savegame that never counted a session: its context starts session 1 at once.
    auto document = nlohmann::ordered_json::parse(savegames->GetSavegameJsonString());
    document["Id"] = "replaced-savegame";
    document["Data"]["Analytics"]["LastSessionNumber"] = 0;
    // A start time years in the past keeps the old session from counting as still running; with
    // the last number at 0 the next session is 0 + 1 = 1.
    document["Data"]["Analytics"]["SessionTimeoutStartedUtc"] = "2020-01-01T00:00:00+00:00";
    ASSERT_TRUE(savegames->Overwrite(document.dump()));
    // The reload brings up a savegame context on the replaced savegame, and it is this context
    // that starts the second session.
    world.SceneService()->ReloadSavegameScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));

    const auto sessions = world.AnalyticsEvents("custom_session_start");
    ASSERT_THAT(sessions, SizeIs(2));
    EXPECT_EQ(sessions[0]["userId"], firstId);
    EXPECT_EQ(sessions[1]["userId"], "replaced-savegame");
    EXPECT_EQ(Value(sessions[1], "custom_session_number"), 1);
    // One call for each savegame that went live: the first launch and the replacement.
    const auto userIds = world.AttributionCalls("AddSessionCallbackParameter");
    ASSERT_THAT(userIds, SizeIs(2));
    EXPECT_EQ(userIds[1]["args"]["value"], "replaced-savegame");
    // Main has settled twice by now, yet the loading time belongs to the launch and stays at one
    // event.
    EXPECT_THAT(world.AnalyticsEvents("startup_loading_time"), SizeIs(1));
}

TEST(AnalyticsScenarioTest, EveryCompletedTransactionIsOneEconomyEventWithItsItemSlotsInAnyScene) {
    GameWorld world(GameWorld::WithConsent());
    world.Boot();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Main));
    auto processor = world.SavegameContainer()->Resolve<ITransactionProcessor>();
    const auto& freeCoins = world.SavegameContainer()->Resolve<IItemCatalog>()->Coin20Dto();

    processor->Process(TransactionData::DailyRewardFreeCoin(freeCoins));
    world.SceneService()->SwitchToGameplayScene();
    ASSERT_TRUE(world.RunUntilSettled(SceneIndex::Gameplay));
    // Resolved again after the switch, so the second transaction runs through the processor of the
    // container that is current in the gameplay scene.
    processor = world.SavegameContainer()->Resolve<ITransactionProcessor>();
    processor->Process(TransactionData::RewardedAd(AdPlacement::AdLivesRefill, freeCoins));

    const auto transactions = world.AnalyticsEvents("economy_transaction");
    ASSERT_THAT(transactions, SizeIs(2));
    // One paid-out item fills slot 1 and no other. The event's own four parameters come first,
    // followed by the same nine that the session start carries.
    EXPECT_THAT(ParameterNames(transactions[0]),
                ElementsAre("source", "ItemPayout1Id", "ItemPayout1Name", "ItemPayout1Amount", "is_debug",
                            "perf_ram_usage", "perf_average_fps", "custom_session_number", "firebase_id",
                            "adjust_id", "advertising_id", "device_id", "current_energy"));
    EXPECT_EQ(Value(transactions[0], "source"), "DailyRewardFreeCoin");
    EXPECT_EQ(Value(transactions[0], "ItemPayout1Name"), "Currencies Coins");
    EXPECT_EQ(Value(transactions[0], "ItemPayout1Amount"), 20);
    // The rewarded ad adds its placement; the first event, a daily reward, has no such parameter
    // in the list above.
    EXPECT_EQ(Value(transactions[1], "ad_placement"), "AdLivesRefill");
}

}  // namespace
}  // namespace qf::startup_testing
