/*
 * Pins down the JSON text of a savegame and how it is read back, so that a change to the format
 * shows up as a failed comparison. The fixture creates a new game through the factory and gives it
 * a fixed id, and the tests serialize it, parse single fields or take it through a round trip.
 * Dates get the closest look: Deserialize keeps the written offset, while loading through the
 * service or FromLoadedDocument moves numeric offsets to the local zone. The last tests cover the
 * new-game records, the nesting limit of the parser and the ordered map behind the JSON objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/device/Guid.h"
#include "game/persistence/json/JsonConvert.h"
#include "tests/game/persistence/SavegameTestSupport.h"

namespace qf::persistence_testing {
namespace {

using engine::time::DateTimeOffset;
using engine::time::TimeSpan;
using Json = nlohmann::ordered_json;

// Takes the place of the random id, so that a whole savegame can be compared with a literal text.
constexpr const char* FixedId = "6f1c2a9e-3b4d-4e5f-8a7b-0c1d2e3f4a5b";

// Compared as a string, so the order of members counts as much as their values. Enum keys are
// written as numbers: the single Coins entry becomes "0":0. Dates that were never set appear as
// the minimum date.
const char* const NewGameCompact =
    R"({"Id":"6f1c2a9e-3b4d-4e5f-8a7b-0c1d2e3f4a5b","Version":11,"Data":{"Currencies":{"Currencies":{"0":0}},)"
    R"("Energy":{"CurrentAmount":5,"AdRefillsPerformed":0,"RefillStartedUtc":"0001-01-01T00:00:00+00:00",)"
    R"("DiscountedEnergyFinishUtc":"0001-01-01T00:00:00+00:00","AdRefillPerformedTimeLocal":"0001-01-01T00:00:00+00:00"},)"
    R"("Flags":{"RateUsTriggered":false,"RateUsReviewTriggered":false},)"
    R"("Analytics":{"SessionTimeoutStartedUtc":"0001-01-01T00:00:00+00:00","LastSessionNumber":0},)"
    R"("Iaps":{"PurchasedIapIdToAmount":{},"ProgressionOffers":{},"NoAdsEnabled":false,)"
    R"("LastSessionToShowInterstitialOffer":0,"LastDailyRewardCollected":"0001-01-01T00:00:00+00:00",)"
    R"("DailyRewardsCollected":0},"Interstitial":{"LastSessionNumber":0,"SessionLevelStartCount":0}},)"
    R"("Metadata":{"CreatedUtc":"2024-03-05T14:15:16+00:00","UpdatedUtc":"2024-03-05T14:15:16+00:00",)"
    R"("DeviceId":"0123456789abcdef0123456789abcdef","TotalPlayTime":"00:00:00"}})";

// The same content as NewGameCompact, in the same order, with two spaces per level. Empty maps
// stay on one line as {}, so they must not be broken up here.
const char* const NewGameIndented = R"({
  "Id": "6f1c2a9e-3b4d-4e5f-8a7b-0c1d2e3f4a5b",
  "Version": 11,
  "Data": {
    "Currencies": {
      "Currencies": {
        "0": 0
      }
    },
    "Energy": {
      "CurrentAmount": 5,
      "AdRefillsPerformed": 0,
      "RefillStartedUtc": "0001-01-01T00:00:00+00:00",
      "DiscountedEnergyFinishUtc": "0001-01-01T00:00:00+00:00",
      "AdRefillPerformedTimeLocal": "0001-01-01T00:00:00+00:00"
    },
    "Flags": {
      "RateUsTriggered": false,
      "RateUsReviewTriggered": false
    },
    "Analytics": {
      "SessionTimeoutStartedUtc": "0001-01-01T00:00:00+00:00",
      "LastSessionNumber": 0
    },
    "Iaps": {
      "PurchasedIapIdToAmount": {},
      "ProgressionOffers": {},
      "NoAdsEnabled": false,
      "LastSessionToShowInterstitialOffer": 0,
      "LastDailyRewardCollected": "0001-01-01T00:00:00+00:00",
      "DailyRewardsCollected": 0
    },
    "Interstitial": {
      "LastSessionNumber": 0,
      "SessionLevelStartCount": 0
    }
  },
  "Metadata": {
    "CreatedUtc": "2024-03-05T14:15:16+00:00",
    "UpdatedUtc": "2024-03-05T14:15:16+00:00",
    "DeviceId": "0123456789abcdef0123456789abcdef",
    "TotalPlayTime": "00:00:00"
  }
})";

class SavegameJsonTest : public ::testing::Test {
  protected:
    // Checks the generated id before replacing it with FixedId, so every test that uses this also
    // covers the id format. It uses EXPECT because the fatal ASSERT macros work only in functions
    // that return void.
    std::shared_ptr<Savegame> NewGame() {
        auto savegame = environment.factory->Create();
        EXPECT_TRUE(engine::device::IsGuidString(savegame->Id)) << savegame->Id;
        // Compares the id with its own lower-case copy, which demands lower-case hex digits on top
        // of the GUID shape. The cast to unsigned char is needed because std::tolower is undefined
        // for negative char values.
        EXPECT_EQ(savegame->Id, [&] {
            std::string lower = savegame->Id;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return lower;
        }());
        savegame->Id = FixedId;
        return savegame;
    }

    SavegameEnvironment environment;
};

TEST_F(SavegameJsonTest, NewGameIsWrittenCompactlyOnDevices) {
    EXPECT_EQ(environment.converter->Serialize(*NewGame()), NewGameCompact);
}

TEST_F(SavegameJsonTest, NewGameIsIndentedByTwoSpacesInTheEditor) {
    // The fixture has already made its own converter at this point. That order matters for the
    // last check, which shows that the converter made later decides the layout for both.
    SavegameJsonConverter editorConverter(std::make_shared<FakePlatformProvider>(true));
    EXPECT_EQ(editorConverter.Serialize(*NewGame()), NewGameIndented);
    // The setting is process-wide: the device converter made earlier now indents too.
    EXPECT_EQ(environment.converter->Serialize(*NewGame()), NewGameIndented);
}

TEST_F(SavegameJsonTest, TwoNewGamesGetDifferentIds) {
    EXPECT_NE(environment.factory->Create()->Id, environment.factory->Create()->Id);
}

// One date and one span with the exact texts expected for them. The name becomes the suffix of the
// test name, so it must be unique and contain only letters, digits or underscores.
struct TimeCase {
    const char* name;
    DateTimeOffset created;
    TimeSpan playTime;
    const char* createdText;
    const char* playTimeText;
};

class SavegameTimeEncodingTest : public SavegameJsonTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(SavegameTimeEncodingTest, DatesAndSpansAreWrittenAsTheirTexts) {
    auto savegame = NewGame();
    savegame->Metadata->CreatedUtc = GetParam().created;
    savegame->Metadata->TotalPlayTime = GetParam().playTime;
    // Parsing the output again lets the test look at two fields without depending on the layout or
    // on the rest of the savegame.
    const Json document = Json::parse(environment.converter->Serialize(*savegame));
    EXPECT_EQ(document["Metadata"]["CreatedUtc"], GetParam().createdText);
    EXPECT_EQ(document["Metadata"]["TotalPlayTime"], GetParam().playTimeText);
}

// Used below both as the offset of UTC dates and as an empty play time.
const TimeSpan Zero = TimeSpan::Zero;
// Dates drop trailing zeros of the fraction, so half a second is ".5", while spans write either no
// fraction or all seven digits, ".5000000". One tick is 100 ns, the last of those digits. Days
// stand before a dot: 49 hours become "2.01:00:00". An offset of 330 minutes is "+05:30", and a
// negative span carries its sign in front.
INSTANTIATE_TEST_SUITE_P(
    Vectors, SavegameTimeEncodingTest,
    ::testing::Values(
        TimeCase{"WholeSecond", DateTimeOffset(2020, 1, 31, 8, 5, 9, Zero), Zero, "2020-01-31T08:05:09+00:00",
                 "00:00:00"},
        TimeCase{"HalfSecond", DateTimeOffset(2020, 1, 31, 8, 5, 9, 500, Zero),
                 TimeSpan::FromMilliseconds(500), "2020-01-31T08:05:09.5+00:00", "00:00:00.5000000"},
        TimeCase{"OneTick", DateTimeOffset(2020, 1, 31, 8, 5, 9, Zero).AddTicks(1), TimeSpan::FromTicks(1),
                 "2020-01-31T08:05:09.0000001+00:00", "00:00:00.0000001"},
        TimeCase{"EastOffset", DateTimeOffset(2021, 6, 1, 23, 59, 59, TimeSpan::FromMinutes(330)),
                 TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) +
                     TimeSpan::FromMilliseconds(4500),
                 "2021-06-01T23:59:59+05:30", "1.02:03:04.5000000"},
        TimeCase{"WestOffset", DateTimeOffset(2021, 12, 31, 0, 0, 0, TimeSpan::FromHours(-8)),
                 -TimeSpan::FromSeconds(1), "2021-12-31T00:00:00-08:00", "-00:00:01"},
        TimeCase{"Minimum", DateTimeOffset::MinValue, TimeSpan::FromHours(49), "0001-01-01T00:00:00+00:00",
                 "2.01:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavegameJsonTest, MapsKeepInsertionOrderWithDecimalKeysAndOffersAsObjects) {
    auto savegame = NewGame();
    auto& iaps = *savegame->Data->Iaps;
    // The keys go in as 12, 0, -4, which is neither ascending nor descending, so a map that sorts
    // its keys would change the expected text.
    iaps.PurchasedIapIdToAmount.insert_or_assign(12, 3);
    iaps.PurchasedIapIdToAmount.insert_or_assign(0, 1);
    iaps.PurchasedIapIdToAmount.insert_or_assign(-4, 2);
    iaps.ProgressionOffers.insert_or_assign(
        7, ProgressionOfferSavegame{ProgressionOfferState::InProgress,
                                    DateTimeOffset(2024, 1, 2, 3, 4, 5, Zero)});

    const Json document = environment.converter->ToDocument(*savegame);
    // JSON member names are strings, so the integer keys appear as quoted decimals, including the
    // minus sign. The offer's state is written as its number, 1 for InProgress.
    EXPECT_EQ(document["Data"]["Iaps"]["PurchasedIapIdToAmount"].dump(), R"({"12":3,"0":1,"-4":2})");
    EXPECT_EQ(document["Data"]["Iaps"]["ProgressionOffers"].dump(),
              R"({"7":{"State":1,"StartTime":"2024-01-02T03:04:05+00:00"}})");

    // The way back must turn the quoted keys into integers again and the number into the offer
    // state.
    const auto read = environment.converter->Deserialize(environment.converter->Serialize(*savegame));
    EXPECT_EQ(read->Data->Iaps->PurchasedIapIdToAmount, iaps.PurchasedIapIdToAmount);
    EXPECT_EQ(read->Data->Iaps->ProgressionOffers, iaps.ProgressionOffers);
}

// Neither Metadata nor the six records inside Data are set here. The writer has to turn each null
// pointer into a JSON null instead of following it or leaving the member out.
TEST_F(SavegameJsonTest, EmptyRecordsAreWrittenAsNull) {
    Savegame savegame;
    savegame.Data = std::make_shared<SavegameData>();
    EXPECT_EQ(environment.converter->Serialize(savegame),
              R"({"Id":"","Version":0,"Data":{"Currencies":null,"Energy":null,"Flags":null,"Analytics":null,)"
              R"("Iaps":null,"Interstitial":null},"Metadata":null})");
}

// Older or newer savegames may lack members or have extra ones. A missing value inside a present
// record reads as zero, false or the minimum date, but a missing record stays a null pointer, so
// code using it must not assume that it exists.
TEST_F(SavegameJsonTest, ReadingIgnoresUnknownMembersAndLeavesMissingOnesAtZero) {
    const auto savegame = environment.converter->Deserialize(
        R"({"Extra":[1,2],"Version":11,"Data":{"Energy":{"CurrentAmount":3,"Unknown":true},)"
        R"("Flags":{"RateUsTriggered":true}},"Metadata":{"DeviceId":"d"}})");
    EXPECT_EQ(savegame->Id, "");
    EXPECT_EQ(savegame->Version, 11);
    EXPECT_EQ(savegame->Data->Energy->CurrentAmount, 3);
    EXPECT_EQ(savegame->Data->Energy->AdRefillsPerformed, 0);
    // EqualsExact compares the offset as well as the instant, where == is satisfied by equal
    // instants, as the round trip in SaveLoadSaveKeepsEveryInstant shows.
    EXPECT_TRUE(savegame->Data->Energy->RefillStartedUtc.EqualsExact(DateTimeOffset::MinValue));
    EXPECT_TRUE(savegame->Data->Flags->RateUsTriggered);
    EXPECT_FALSE(savegame->Data->Flags->RateUsReviewTriggered);
    EXPECT_EQ(savegame->Data->Currencies, nullptr);
    EXPECT_EQ(savegame->Data->Iaps, nullptr);
    EXPECT_EQ(savegame->Metadata->TotalPlayTime, TimeSpan::Zero);
}

// Deserialize does not convert to local time: "+05:30" stays 330 minutes, and the fraction ".25"
// becomes 250 ms. A trailing Z means an offset of zero.
TEST_F(SavegameJsonTest, DeserializeKeepsTheWrittenOffsetAndAcceptsZ) {
    const auto savegame = environment.converter->Deserialize(
        R"({"Version":11,"Metadata":{"CreatedUtc":"2024-07-01T12:00:00.25+05:30","UpdatedUtc":"2024-07-01T12:00:00Z"}})");
    EXPECT_TRUE(savegame->Metadata->CreatedUtc.EqualsExact(
        DateTimeOffset(2024, 7, 1, 12, 0, 0, 250, TimeSpan::FromMinutes(330))));
    EXPECT_TRUE(savegame->Metadata->UpdatedUtc.EqualsExact(DateTimeOffset(2024, 7, 1, 12, 0, 0, Zero)));
}

// Loaded savegames read dates with a numeric offset at the device's offset, and "Z" dates at zero.
TEST(SavegameJsonLocalTest, LoadedDatesComeBackAtTheLocalOffsetKeepingTheInstant) {
    SavegameEnvironment environment("Europe/Berlin");
    // Without zone data the offsets checked below cannot come out right, so the test is skipped,
    // not failed.
    if (!environment.zone.Applied()) GTEST_SKIP() << "no time-zone database";
    const Json document = Json::parse(
        R"({"Version":11,"Metadata":{"CreatedUtc":"2024-07-01T12:00:00+00:00","UpdatedUtc":"2024-01-01T12:00:00Z"}})");
    const auto savegame = environment.converter->FromLoadedDocument(document);
    // Berlin is at +02:00 in July, so 12:00+00:00 comes back as 14:00+02:00, the same instant.
    EXPECT_TRUE(savegame->Metadata->CreatedUtc.EqualsExact(
        DateTimeOffset(2024, 7, 1, 14, 0, 0, TimeSpan::FromHours(2))));
    // The Z date keeps the clock at 12:00 and the offset at zero. Converted to Berlin's winter
    // offset it would read 13:00+01:00, and EqualsExact would fail.
    EXPECT_TRUE(savegame->Metadata->UpdatedUtc.EqualsExact(DateTimeOffset(2024, 1, 1, 12, 0, 0, Zero)));
}

TEST(SavegameJsonLocalTest, SaveLoadSaveKeepsEveryInstant) {
    SavegameEnvironment environment("America/New_York");
    if (!environment.zone.Applied()) GTEST_SKIP() << "no time-zone database";
    auto service = environment.MakeService();
    auto& energy = *service->Savegame()->Data->Energy;
    // The two dates lie in summer and in winter, so the reload must look up the New York offset
    // for each date and cannot use a single one for both.
    energy.RefillStartedUtc = DateTimeOffset(2024, 7, 1, 12, 0, 0, 125, TimeSpan::Zero);
    // 08:30 at +05:30 is 03:00 UTC, which is 22:00 on 14 January at -05:00. The reload therefore
    // changes even the calendar day, but not the instant.
    energy.DiscountedEnergyFinishUtc = DateTimeOffset(2024, 1, 15, 8, 30, 0, TimeSpan::FromMinutes(330));
    const auto before = service->Savegame();
    const std::string firstText = service->GetSavegameJsonString();

    const auto reloaded = service->Load(firstText, nullptr);
    ASSERT_NE(reloaded, nullptr);
    const auto& again = *reloaded->Data->Energy;
    EXPECT_EQ(again.RefillStartedUtc, energy.RefillStartedUtc);
    // The offset has changed from zero to -240 minutes, yet the comparison above holds because ==
    // looks at the instant.
    EXPECT_EQ(again.RefillStartedUtc.OffsetMinutes(), -4 * 60);
    EXPECT_EQ(again.DiscountedEnergyFinishUtc, energy.DiscountedEnergyFinishUtc);
    EXPECT_EQ(again.DiscountedEnergyFinishUtc.OffsetMinutes(), -5 * 60);
    EXPECT_EQ(again.AdRefillPerformedTimeLocal, energy.AdRefillPerformedTimeLocal);
    EXPECT_EQ(reloaded->Metadata->CreatedUtc, before->Metadata->CreatedUtc);

    // Once at the local offset, a further round trip changes nothing.
    const std::string secondText = environment.converter->Serialize(*reloaded);
    EXPECT_EQ(environment.converter->Serialize(*service->Load(secondText, nullptr)), secondText);
    EXPECT_TRUE(environment.logger->Errors().empty());
}

// West of UTC the minimum instant would fall before the first representable clock time. There the
// record keeps the clock at the minimum and gives up the instant; east of UTC the clock moves
// forward and the instant is kept.
TEST(SavegameRecordsTest, LocalMinimumKeepsTheClockAtTheMinimumWestOfUtc) {
    struct ZoneCase {
        const char* zone;
        bool west;
    };
    for (const ZoneCase& zoneCase : {ZoneCase{"America/Los_Angeles", true}, ZoneCase{"Asia/Tokyo", false}}) {
        SCOPED_TRACE(zoneCase.zone);
        engine::time::ScopedLocalTimeZone zone(zoneCase.zone);
        // GTEST_SKIP returns from the whole test, so the zones after this one are not tried
        // either.
        if (!zone.Applied()) GTEST_SKIP() << "no time-zone database";
        const auto local = EnergySavegame::Create(5)->AdRefillPerformedTimeLocal;
        const int offset = engine::time::LocalTimeZone::OffsetMinutesAtUtc(0);
        EXPECT_EQ(local.OffsetMinutes(), offset);
        if (zoneCase.west) {
            EXPECT_LT(offset, 0);
            // The clock stands at tick 0 with a negative offset, so the instant it names is later
            // than DateTimeOffset::MinValue.
            EXPECT_EQ(local.Ticks(), 0);
        } else {
            EXPECT_GT(offset, 0);
            EXPECT_EQ(local, DateTimeOffset::MinValue);
        }
    }
}

TEST(SavegameRecordsTest, NewGameRecordsHoldTheNewGameValues) {
    SavegameEnvironment environment;
    // The 7 differs from the 5 in the default new game, which proves that the amount comes from
    // the config and is not fixed in the factory.
    const auto data = SavegameDataFactory(std::make_shared<FakeEnergyConfig>(7)).Create();
    EXPECT_EQ(data->Energy->CurrentAmount, 7);
    ASSERT_EQ(data->Currencies->Currencies.size(), 1u);
    EXPECT_EQ(data->Currencies->Currencies.at(CurrencyType::Coins), 0);
    const auto savegame = environment.factory->Create();
    EXPECT_EQ(savegame->Version, 11);
    EXPECT_EQ(savegame->Metadata->DeviceId, TestDeviceId);
    EXPECT_EQ(savegame->Metadata->CreatedUtc, SavegameEnvironment::StartTime());
    EXPECT_EQ(savegame->Metadata->UpdatedUtc, SavegameEnvironment::StartTime());
}

TEST(JsonConvertTest, RefusesNestingBeyondTheLimitButAcceptsItsEdge) {
    // Builds arrays nested to the given depth and properly closed: depth 3 gives "[[[]]]".
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_NO_THROW(JsonConvert::Parse(nested(JsonConvert::MaxDepth)));
    EXPECT_THROW(JsonConvert::Parse(nested(JsonConvert::MaxDepth + 1)), JsonReadError);
    // A million unclosed brackets must end in JsonReadError, so the depth limit has to stop the
    // reader early. Going one call deeper per bracket could exhaust the stack.
    EXPECT_THROW(JsonConvert::Parse(std::string(1'000'000, '[')), JsonReadError);
    // Text that is shallow but malformed surfaces as the parse_error of the JSON library, so
    // callers have to expect both kinds of exception.
    EXPECT_THROW(JsonConvert::Parse(R"({"a":1} x)"), nlohmann::ordered_json::parse_error);
}

TEST(OrderedMapTest, KeepsInsertionOrderThroughUpdatesAndErase) {
    OrderedMap<int, int> map{{5, 1}, {2, 2}, {9, 3}};
    // Updating 2 keeps its place, 7 is appended at the end, and erasing 5 closes the gap: 5, 2, 9
    // becomes 2, 9, 7.
    map.insert_or_assign(2, 20);
    map[7] = 4;
    map.erase(5);
    std::vector<std::pair<int, int>> entries(map.begin(), map.end());
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{2, 20}, {9, 3}, {7, 4}}));
    // try_emplace leaves an existing entry alone, so 9 still holds 3, unlike insert_or_assign
    // above, which replaced the value of 2.
    EXPECT_FALSE(map.try_emplace(9, 30).second);
    EXPECT_EQ(map.at(9), 3);
    EXPECT_THROW(map.at(5), std::out_of_range);
}

}  // namespace
}  // namespace qf::persistence_testing
