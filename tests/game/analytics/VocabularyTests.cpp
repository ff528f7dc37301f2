/*
 * Pins the texts and numbers that analytics events are made of: event names, attribution tokens,
 * parameter names, item slots and popup actions. The tests call the conversion functions directly
 * with tables of expected results, then with values outside the enums, which must raise an error
 * and not return some default text. A changed name would split the collected data into an old and
 * a new series, so these tables are meant to fail on a rename.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>

#include "game/analytics/vocabulary/EventParam.h"
#include "game/analytics/vocabulary/EventType.h"
#include "game/analytics/vocabulary/UiInteractionType.h"

namespace qf {
namespace {

using namespace EventParamExtensions;
using namespace EventTypeExtensions;

// An event has a backend name in all ten rows, but a token in just five of them; the others are
// for the backend alone.
TEST(AnalyticsVocabularyTest, EveryEventTypeHasItsBackendNameAndItsTokenWhereItHasOne) {
    struct Case {
        EventType type;
        const char* firebase;
        const char* adjust;
    };
    const Case cases[] = {
        {EventType::LevelEnd, "level_end", "bx4fe1"},
        {EventType::LevelFail, "level_fail", "k7sjw9"},
        {EventType::PowerUpUsage, "power_up_used", ""},
        {EventType::SessionStart, "custom_session_start", ""},
        {EventType::EventLevelStart, "level_start", "hp6zu2"},
        {EventType::LevelQuit, "level_quit", "m5rno3"},
        {EventType::AdWatched, "ad_watched", "wm3kd7"},
        {EventType::EconomyTransaction, "economy_transaction", ""},
        {EventType::StartUpLoadingTime, "startup_loading_time", ""},
        {EventType::UiInteraction, "ui_interaction", ""},
    };
    // Six lower-case letters or digits, matched against the whole token, so a stray space or a
    // cut-off token fails.
    const std::regex token("[a-z0-9]{6}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firebase);
        EXPECT_EQ(ToFirebaseEvent(c.type), c.firebase);
        EXPECT_EQ(ToAdjustEvent(c.type), c.adjust);
        // The pattern demands six characters, so events without a token have to skip it.
        if (*c.adjust) {
            EXPECT_TRUE(std::regex_match(ToAdjustEvent(c.type), token));
        }
    }
    // Numbers without an event type. The casts stand for a bad value that reaches the conversion
    // at run time.
    for (int unused : {-1, 7, 8, 12}) {
        SCOPED_TRACE(unused);
        EXPECT_THROW(ToFirebaseEvent(static_cast<EventType>(unused)), std::out_of_range);
        EXPECT_THROW(ToAdjustEvent(static_cast<EventType>(unused)), std::out_of_range);
    }
    // The loop above already requires 7 to throw, so this block looks at the message alone.
    // Finding the text at position 0 with rfind is a test for a prefix, which leaves the rest of
    // the message free.
    try {
        ToFirebaseEvent(static_cast<EventType>(7));
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(std::string(error.what()).rfind("param", 0), 0u);
    }
}

// The two services can use different names for one parameter: ProductId is item_name for the
// backend and product_id for attribution. Most rows have no attribution name, which is why the
// metadata is missing from the attribution side of an ad_watched event.
TEST(AnalyticsVocabularyTest, EveryParameterHasItsBackendNameAndOnlyAFewReachTheAttributionService) {
    struct Case {
        EventParam param;
        const char* firebase;
        const char* adjust;
    };
    const Case cases[] = {
        {EventParam::LevelNumber, "level", "level"},
        {EventParam::GameMode, "game_mode", "game_mode"},
        {EventParam::LevelId, "level_id", "level_id"},
        {EventParam::Score, "score", ""},
        {EventParam::Stars, "stars", ""},
        {EventParam::MaxCombo, "max_combo", ""},
        {EventParam::PlayTimeInSeconds, "playtime_seconds", "playtime_seconds"},
        {EventParam::IsDebug, "is_debug", ""},
        {EventParam::RamUsage, "perf_ram_usage", ""},
        {EventParam::AverageFPS, "perf_average_fps", ""},
        {EventParam::LevelVersion, "level_version", ""},
        {EventParam::HighestUnlockedLevel, "highest_unlocked_level", ""},
        {EventParam::PowerUpType, "power_up_type", ""},
        {EventParam::AdPlacement, "ad_placement", "ad_placement"},
        {EventParam::AdType, "ad_type", "ad_type"},
        {EventParam::SessionNumber, "custom_session_number", ""},
        {EventParam::ProductId, "item_name", "product_id"},
        {EventParam::Currency, "currency", ""},
        {EventParam::Price, "value", ""},
        {EventParam::TransactionId, "transaction_id", ""},
        {EventParam::Reason, "reason", "reason"},
        {EventParam::FirebaseId, "firebase_id", ""},
        {EventParam::AdjustId, "adjust_id", ""},
        {EventParam::AdvertisingId, "advertising_id", ""},
        {EventParam::DeviceId, "device_id", ""},
        {EventParam::StartUpTimeInSeconds, "perf_startup_time_in_seconds", ""},
        {EventParam::EconomyTransactionData, "economy_transaction_data", ""},
        {EventParam::Source, "source", ""},
        {EventParam::ItemPayment1Id, "ItemPayment1Id", ""},
        {EventParam::ItemPayment2Amount, "ItemPayment2Amount", ""},
        {EventParam::ItemPayment9Amount, "ItemPayment9Amount", ""},
        {EventParam::ItemPayout1Id, "ItemPayout1Id", ""},
        {EventParam::ItemPayout2Amount, "ItemPayout2Amount", ""},
        {EventParam::ItemPayout9Amount, "ItemPayout9Amount", ""},
        {EventParam::UserAction, "user_action", ""},
        {EventParam::UiType, "ui_type", ""},
        {EventParam::PanelName, "panel_name", ""},
        {EventParam::Energy, "current_energy", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firebase);
        EXPECT_EQ(ToFirebaseParams(c.param), c.firebase);
        EXPECT_EQ(ToAdjustParams(c.param), c.adjust);
    }
    // The numbers fix the layout of the enum. Payments begin at 28 and use nine slots of three
    // values, so payouts begin at 28 + 27 = 55. Inserting a value in between would shift the
    // numbers after it and fail here.
    EXPECT_EQ(static_cast<int>(EventParam::ItemPayout1Id), 55);
    EXPECT_EQ(static_cast<int>(EventParam::Energy), 85);

    // Every value has a name of its own, so no two parameters of one event can collide.
    std::set<std::string> names;
    // Covers the values that the table leaves out, such as the middle item slots. A repeated name
    // would make the set smaller than 86, and a value without a name would throw and fail the
    // test.
    for (int value = 0; value <= 85; ++value) names.insert(ToFirebaseParams(static_cast<EventParam>(value)));
    EXPECT_EQ(names.size(), 86u);
    // The direct neighbours of the valid range 0 to 85.
    for (int outside : {-1, 86}) {
        EXPECT_THROW(ToFirebaseParams(static_cast<EventParam>(outside)), std::out_of_range);
        EXPECT_THROW(ToAdjustParams(static_cast<EventParam>(outside)), std::out_of_range);
    }
}

// A slot takes three consecutive values in the order id, name, amount. The amount of payout slot 9
// is therefore 55 + 8 * 3 + 2 = 81, the last of the item values.
TEST(AnalyticsVocabularyTest, ItemSlotsCoverNinePaidAndNineGrantedItems) {
    EXPECT_EQ(GetItemPaymentIdParam(1), EventParam::ItemPayment1Id);
    EXPECT_EQ(static_cast<int>(GetItemPaymentIdParam(1)), 28);
    EXPECT_EQ(GetItemPaymentNameParam(3), EventParam::ItemPayment3Name);
    EXPECT_EQ(GetItemPaymentAmountParam(9), EventParam::ItemPayment9Amount);
    EXPECT_EQ(GetItemPayoutIdParam(1), EventParam::ItemPayout1Id);
    EXPECT_EQ(GetItemPayoutNameParam(5), EventParam::ItemPayout5Name);
    EXPECT_EQ(static_cast<int>(GetItemPayoutAmountParam(9)), 81);
    // Slots count from 1, so 0 is already outside. The upper check matters because payment slot 10
    // would come to 28 + 27 = 55 if the numbering just ran on, and a paid item would be reported
    // as ItemPayout1Id.
    for (int n : {0, 10, -3}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(GetItemPaymentIdParam(n), std::logic_error);
        EXPECT_THROW(GetItemPaymentNameParam(n), std::logic_error);
        EXPECT_THROW(GetItemPaymentAmountParam(n), std::logic_error);
        EXPECT_THROW(GetItemPayoutIdParam(n), std::logic_error);
        EXPECT_THROW(GetItemPayoutNameParam(n), std::logic_error);
        EXPECT_THROW(GetItemPayoutAmountParam(n), std::logic_error);
    }
}

// The texts are spelled out because they do not follow one rule: five_stars separates its words,
// while onetofour_stars joins the first three.
TEST(AnalyticsVocabularyTest, UiInteractionsHaveTheirEventTexts) {
    using UiInteractionTypeExtensions::ToEventString;
    EXPECT_EQ(ToEventString(UiInteractionType::Close), "close");
    EXPECT_EQ(ToEventString(UiInteractionType::FiveStars), "five_stars");
    EXPECT_EQ(ToEventString(UiInteractionType::OneToFourStars), "onetofour_stars");
    try {
        ToEventString(static_cast<UiInteractionType>(3));
        // Reached only when nothing was thrown. Without it the catch block would be skipped and
        // the test would pass with no check made.
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(std::string(error.what()).rfind("uiInteractionType", 0), 0u);
    }
}

}  // namespace
}  // namespace qf
