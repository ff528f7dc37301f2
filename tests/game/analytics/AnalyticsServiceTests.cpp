/*
 * Runs the analytics service against in-memory outlets and reads back what reached the analytics
 * backend and the attribution service. A test builds an AnalyticsWorld, sets the sources it cares
 * about, calls Make and then a tracking method, and compares the recorded events. Parameter names
 * are compared as whole ordered lists, an event's own parameters first and MetadataNames after
 * them, so an added, lost or moved parameter fails. Sources held by the world can still change
 * after Make, which is how the tests show that values are read when an event is sent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/device/Console.h"
#include "game/economy/transactions/IapProduct.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace qf {
namespace {

using analytics_testing::AnalyticsWorld;
using analytics_testing::MetadataNames;
using analytics_testing::Parameter;
using analytics_testing::ParameterNames;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Takes the first list by value, so the caller's list stays as it is while the copy grows and is
// returned. The order is kept, which matters because the result is compared with an event's
// parameters position by position.
std::vector<std::string> Concat(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The user id has to be in the preferences before Make, since the constructor itself passes it on
// to both outlets. The editor is the one platform of the three where the attribution service gets
// neither the session parameter nor SetEnabled.
TEST(AnalyticsServiceTest, ConstructionSwitchesTheOutletsOnWithTheSavegameIdAsUserId) {
    struct Case {
        engine::device::Platform platform;
        bool attributionTold;
    };
    for (const Case& c :
         {Case{engine::device::Platform::Android, true}, Case{engine::device::Platform::LinuxPlayer, true},
          Case{engine::device::Platform::LinuxEditor, false}}) {
        SCOPED_TRACE(engine::device::ToString(c.platform));
        AnalyticsWorld world;
        world.preferences.manager->SetUserId("savegame-7");
        world.Make(true, c.platform);

        // ElementsAre fixes the order and the count, so one extra backend call during construction
        // fails as well.
        EXPECT_THAT(world.backend->Calls().Calls(),
                    ElementsAre("Analytics.DefaultInstance", "Crashlytics.DefaultInstance",
                                "Analytics.SetAnalyticsCollectionEnabled", "Crashlytics.SetUserId",
                                "Analytics.SetUserId"));
        EXPECT_EQ(world.backend->Calls().EntriesOf("Analytics.SetUserId")[0].Args["userId"], "savegame-7");
        EXPECT_EQ(world.backend->Calls().EntriesOf("Crashlytics.SetUserId")[0].Args["userId"], "savegame-7");
        const auto session = world.attribution->Calls().EntriesOf("AddSessionCallbackParameter");
        // ASSERT ends the test on a wrong count, because the entry is indexed below.
        ASSERT_EQ(session.size(), c.attributionTold ? 1u : 0u);
        EXPECT_EQ(world.attribution->Calls().Count("SetEnabled"), c.attributionTold ? 1u : 0u);
        if (c.attributionTold) {
            EXPECT_EQ(session[0].Args["key"], "user_id");
            EXPECT_EQ(session[0].Args["value"], "savegame-7");
        }
    }
}

// The ids and the session number are set here; the rest are the world's fixed values, 123 for RAM,
// 58 for the frame rate and 4 for the energy.
TEST(AnalyticsServiceTest,
     ASessionStartCarriesExactlyTheMetadataInOrderAndNeverReachesTheAttributionService) {
    AnalyticsWorld world;
    world.preferences.manager->SetFirebaseId("fb-1");
    world.preferences.manager->SetAdvertisingId("ad-1");
    world.persistence->SessionNumber()->Set(3);
    auto service = world.Make(true);
    // Capture begins after Make, so output from construction would not count against the empty log
    // expected below.
    engine::device::ScopedConsoleCapture console;

    service->TrackSessionStart();

    ASSERT_EQ(world.Events().size(), 1u);
    const auto& event = world.Events()[0];
    EXPECT_EQ(event["event"], "custom_session_start");
    EXPECT_EQ(ParameterNames(event), MetadataNames);
    // The flag travels as text, not as a JSON boolean.
    EXPECT_EQ(Parameter(event, "is_debug")["value"], "True");
    // Dumping the whole object also pins the type tag, which a comparison of the value alone would
    // miss.
    EXPECT_EQ(Parameter(event, "perf_ram_usage").dump(),
              R"({"name":"perf_ram_usage","type":"long","value":123})");
    EXPECT_EQ(Parameter(event, "perf_average_fps")["value"], 58);
    EXPECT_EQ(Parameter(event, "custom_session_number")["value"], 3);
    EXPECT_EQ(Parameter(event, "firebase_id")["value"], "fb-1");
    EXPECT_EQ(Parameter(event, "advertising_id")["value"], "ad-1");
    EXPECT_EQ(Parameter(event, "device_id")["value"], analytics_testing::DeviceId);
    EXPECT_EQ(Parameter(event, "current_energy").dump(),
              R"({"name":"current_energy","type":"long","value":4})");
    EXPECT_THAT(world.AttributionEvents(), IsEmpty());
    // Events go to the outlets, never to the log.
    EXPECT_THAT(console.Lines(), IsEmpty());
}

// One service sends all three events while its sources change between them: the attribution id
// goes from none to adid-9 and the energy from 4 to 1. The service must therefore read them for
// each event and keep no copy from construction. An unknown id still yields its parameter, so the
// metadata list keeps its length.
TEST(AnalyticsServiceTest, MetadataFollowsTheBuildAndAnUnknownAttributionIdIsTheEmptyText) {
    AnalyticsWorld world;
    auto release = world.Make(false);
    release->TrackSessionStart();
    world.adjust->Id = "adid-9";
    release->TrackSessionStart();

    ASSERT_EQ(world.Events().size(), 2u);
    EXPECT_EQ(Parameter(world.Events()[0], "is_debug")["value"], "False");
    EXPECT_EQ(Parameter(world.Events()[0], "adjust_id").dump(),
              R"({"name":"adjust_id","type":"string","value":""})");
    EXPECT_EQ(Parameter(world.Events()[1], "adjust_id")["value"], "adid-9");

    // The lives as they are when the event is sent.
    world.energy->CurrentAmount()->Set(1);
    release->TrackSessionStart();
    EXPECT_EQ(Parameter(world.Events()[2], "current_energy")["value"], 1);
}

// The two outlets get different shapes of one event. The backend gets the event name and the
// metadata, while the attribution service gets a token and just the event's own two parameters,
// without metadata.
TEST(AnalyticsServiceTest, AnAdWatchedReachesBothOutletsWithThePlacementAlsoAsPartnerParameter) {
    AnalyticsWorld world;
    auto service = world.Make();
    service->TrackAdWatched(AdPlacement::AdLivesRefill, AdType::RewardedAd);

    ASSERT_EQ(world.Events().size(), 1u);
    const auto& event = world.Events()[0];
    EXPECT_EQ(event["event"], "ad_watched");
    EXPECT_EQ(ParameterNames(event), Concat({"ad_placement", "ad_type"}, MetadataNames));
    EXPECT_EQ(Parameter(event, "ad_placement")["value"], "AdLivesRefill");
    EXPECT_EQ(Parameter(event, "ad_type")["value"], "RewardedAd");

    const auto attribution = world.AttributionEvents();
    ASSERT_EQ(attribution.size(), 1u);
    // The same token that the vocabulary tests expect for AdWatched.
    EXPECT_EQ(attribution[0].Args["token"], "wm3kd7");
    EXPECT_EQ(attribution[0].Args["callbackParameters"].dump(),
              R"({"ad_placement":"AdLivesRefill","ad_type":"RewardedAd"})");
    EXPECT_EQ(attribution[0].Args["partnerParameters"].dump(), R"({"ad_placement":"AdLivesRefill"})");
}

TEST(AnalyticsServiceTest, TheStartUpTimeAndPopupInteractionsAreBackendEventsOnly) {
    AnalyticsWorld world;
    auto service = world.Make();
    // 2.5 has an exact binary form, so the float still prints as 2.5 once widened to a double;
    // 0.1f would print with extra digits.
    service->StartUpLoadingTime(2.5f);
    service->TrackUiPopupInteraction("rate_us_panel", UiInteractionType::OneToFourStars);

    ASSERT_EQ(world.Events().size(), 2u);
    EXPECT_EQ(world.Events()[0]["event"], "startup_loading_time");
    EXPECT_EQ(ParameterNames(world.Events()[0]), Concat({"perf_startup_time_in_seconds"}, MetadataNames));
    EXPECT_EQ(Parameter(world.Events()[0], "perf_startup_time_in_seconds").dump(),
              R"({"name":"perf_startup_time_in_seconds","type":"double","value":2.5})");
    EXPECT_EQ(world.Events()[1]["event"], "ui_interaction");
    EXPECT_EQ(ParameterNames(world.Events()[1]),
              Concat({"panel_name", "ui_type", "user_action"}, MetadataNames));
    EXPECT_EQ(Parameter(world.Events()[1], "panel_name")["value"], "rate_us_panel");
    // Not an argument of the call: the service adds this text itself.
    EXPECT_EQ(Parameter(world.Events()[1], "ui_type")["value"], "popup");
    EXPECT_EQ(Parameter(world.Events()[1], "user_action")["value"], "onetofour_stars");
    EXPECT_THAT(world.AttributionEvents(), IsEmpty());
}

TEST(AnalyticsServiceTest, AdRevenueGoesToTheAttributionServiceAlone) {
    AnalyticsWorld world;
    auto service = world.Make();
    // Revenue, network, ad unit and placement come from this argument in that order. The source
    // and the currency expected below are not in it, so the service supplies them.
    service->TrackAdRevenue({0.0125, "AppLovin", "unit-r", "AdLivesRefill"});

    EXPECT_THAT(world.Events(), IsEmpty());
    const auto revenue = world.attribution->Calls().EntriesOf("TrackAdRevenue");
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].Args["source"], "applovin_max_sdk");
    EXPECT_EQ(revenue[0].Args["revenue"], 0.0125);
    EXPECT_EQ(revenue[0].Args["currency"], "USD");
    EXPECT_EQ(revenue[0].Args["network"], "AppLovin");
    EXPECT_EQ(revenue[0].Args["adUnit"], "unit-r");
    EXPECT_EQ(revenue[0].Args["placement"], "AdLivesRefill");
}

// The table checks which names appear and in what order; the worlds after the loop check values.
// Payments and payouts number their slots separately from 1, and a used slot gives three
// parameters: id, name and amount. The coin refill has one payment and two payouts, so (1 + 2) * 3
// = 9 item parameters follow its source.
TEST(AnalyticsServiceTest, ATransactionNamesItsSourceAndEachItemInItsSlotsWithThePlacementOnlyForAds) {
    using namespace economy_testing;
    struct Case {
        const char* name;
        TransactionData transaction;
        std::vector<std::string> parameters;
    };
    const std::vector<std::string> oneForTwo{"ItemPayment1Id", "ItemPayment1Name", "ItemPayment1Amount",
                                             "ItemPayout1Id",  "ItemPayout1Name",  "ItemPayout1Amount",
                                             "ItemPayout2Id",  "ItemPayout2Name",  "ItemPayout2Amount"};
    const Case cases[] = {
        {"coin refill",
         TransactionData::EnergyRefill(Items({{kCoins, 90}}), Items({{kLife, 5}, {kWindow30, 1}})),
         Concat({"source"}, oneForTwo)},
        {"rewarded ad",
         TransactionData::RewardedAd(AdPlacement::AdLivesRefill, Items({{kLife, 1}})),
         {"ad_placement", "source", "ItemPayout1Id", "ItemPayout1Name", "ItemPayout1Amount"}},
        {"store purchase",
         TransactionData::Iap(std::make_shared<IapProduct>("coins_small", "local.0a1b"),
                              Items({{kCoins, 500}})),
         {"item_name", "transaction_id", "source", "ItemPayout1Id", "ItemPayout1Name", "ItemPayout1Amount"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsWorld world;
        // The service is a temporary that this statement releases; the events stay readable
        // because the world's backend holds them.
        world.Make()->TrackTransaction(c.transaction);
        ASSERT_EQ(world.Events().size(), 1u);
        const auto& event = world.Events()[0];
        EXPECT_EQ(event["event"], "economy_transaction");
        EXPECT_EQ(ParameterNames(event), Concat(c.parameters, MetadataNames));
        EXPECT_THAT(world.AttributionEvents(), IsEmpty());
    }

    AnalyticsWorld world;
    world.Make()->TrackTransaction(
        TransactionData::EnergyRefill(Items({{kCoins, 90}}), Items({{kLife, 5}, {kWindow30, 1}})));
    const auto& event = world.Events()[0];
    EXPECT_EQ(Parameter(event, "source")["value"], "EnergyRefill");
    EXPECT_EQ(Parameter(event, "ItemPayment1Id").dump(),
              R"({"name":"ItemPayment1Id","type":"long","value":1})");
    EXPECT_EQ(Parameter(event, "ItemPayment1Name")["value"], "Currencies Coins");
    EXPECT_EQ(Parameter(event, "ItemPayment1Amount")["value"], 90);
    // Slots follow the order of the item list: kLife takes payout slot 1 and kWindow30 slot 2.
    EXPECT_EQ(Parameter(event, "ItemPayout2Name")["value"], "DiscountedEnergy _30min");
    EXPECT_EQ(Parameter(event, "ItemPayout2Amount")["value"], 1);

    AnalyticsWorld ad;
    ad.Make()->TrackTransaction(
        TransactionData::RewardedAd(AdPlacement::DailyFreeCoins, Items({{kCoins, 20}})));
    EXPECT_EQ(Parameter(ad.Events()[0], "ad_placement")["value"], "DailyFreeCoins");
    EXPECT_EQ(Parameter(ad.Events()[0], "source")["value"], "RewardedAd");

    AnalyticsWorld store;
    store.Make()->TrackTransaction(TransactionData::Iap(
        std::make_shared<IapProduct>("coins_small", "local.0a1b"), Items({{kCoins, 500}})));
    // The product's first argument arrives as the item name and its second as the transaction id.
    EXPECT_EQ(Parameter(store.Events()[0], "item_name")["value"], "coins_small");
    EXPECT_EQ(Parameter(store.Events()[0], "transaction_id")["value"], "local.0a1b");
}

// The limit of nine applies to payments and payouts separately: nine and nine pass, although that
// makes 18 items in all.
TEST(AnalyticsServiceTest, ATransactionOfTenItemsRaisesAndSendsNothing) {
    using namespace economy_testing;
    AnalyticsWorld world;
    auto service = world.Make();
    const std::vector<ItemDto> nine(9, ItemDto(kCoins, 1));
    service->TrackTransaction(TransactionData::Igp(Items(nine), Items(nine)));
    ASSERT_EQ(world.Events().size(), 1u);

    // Nine coin entries and one life are two kinds of item but ten entries, and it is the entries
    // that count against the limit.
    std::vector<ItemDto> ten = nine;
    ten.emplace_back(kLife, 1);
    EXPECT_THROW(service->TrackTransaction(TransactionData::Igp(Items({{kCoins, 1}}), Items(ten))),
                 std::logic_error);
    EXPECT_THROW(service->TrackTransaction(TransactionData::Igp(Items(ten), Items({{kLife, 1}}))),
                 std::logic_error);
    // Still the one event from the nine-item call: the error is raised before anything is sent, so
    // no shortened event reaches the backend.
    EXPECT_EQ(world.Events().size(), 1u);
}

}  // namespace
}  // namespace qf
