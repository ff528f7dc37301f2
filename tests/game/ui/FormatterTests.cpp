/*
 * Checks the strings that Formatter builds for coins, times, scores and labels, and the localized
 * terms and sprite tags they are made from. A table of cases runs against an English table built
 * in the fixture, so the expected text does not depend on the content files; two later tests read
 * the real sprites and en.json instead. The current language lives in one shared
 * LocalizationManager, so the fixture selects English before a test and again after it. Tests that
 * need odd translations switch to the language "xx" in their own body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/localization/LocalizationManager.h"
#include "engine/localization/LocalizationTable.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/ui/formatting/Formatter.h"
#include "game/ui/formatting/InlineSprites.h"
#include "game/ui/formatting/LocalizedTerms.h"
#include "game/ui/formatting/TermKeys.h"

namespace qf {
namespace {

using engine::localization::LocalizationManager;
using engine::localization::LocalizationTable;

const std::string kContent = std::string(QF_SOURCE_DIR) + "/content";

// English as the tests expect it, plus a language whose translations carry stray braces.
class FormatterTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so both tables are handed to the shared
    // manager again each time.
    void SetUp() override {
        LocalizationManager& manager = LocalizationManager::Shared();
        manager.AddTable(LocalizationTable("en", "English",
                                           {{"full", "Full"},
                                            {"timer_ends_in", "Ends in {0}"},
                                            {"timer_unlocks_in", "Unlocks in {0}"},
                                            {"level_x", "Level {0}"},
                                            {"day_x", "Day {0}"},
                                            {"you_completed_level_x", "You completed level {0}!"},
                                            {"revive_play_on", "Play on"}}));
        // Each template stresses a different brace problem: a name and an index with no argument,
        // lone braces touching the placeholder, a repeated and a doubly braced placeholder, a text
        // without one, and a format suffix. "full" and "revive_play_on" are left out on purpose,
        // so that looking them up has to fall back to English.
        manager.AddTable(LocalizationTable("xx", "Braces",
                                           {{"timer_ends_in", "{ends} {0} in {1}"},
                                            {"timer_unlocks_in", "}{0}{"},
                                            {"level_x", "{0}-{0} {{0}}"},
                                            {"day_x", "no placeholder {"},
                                            {"you_completed_level_x", "{0:D3}"}}));
        manager.SetCurrentLanguage("en");
    }
    // The manager outlives the fixture, so a test that chose "xx" would otherwise leave it
    // selected for whatever runs next in the process.
    void TearDown() override { LocalizationManager::Shared().SetCurrentLanguage("en"); }
};

// The call is stored as a function so that it runs inside the test, once SetUp has added the
// language tables. The expected text is built together with the table, before SetUp, so it must
// not depend on the current language. The name becomes part of the test's name and has to be
// unique, made of letters, digits or underscores.
struct FormatCase {
    const char* name;
    std::function<std::string()> format;
    std::string expected;
};

// Shorthands for the table below, where the tag is joined with the text that follows it. They run
// while the table is being built, before a fixture exists.
const std::string& Coin() { return InlineSprites::Coin(); }
const std::string& Watch() { return InlineSprites::Watch(); }

// Every operation, with the durations that outgrow their leading unit and the edges of rounding.
const FormatCase kCases[] = {
    {"CoinsGrouped", [] { return Formatter::Coins(1234567, true, false); }, "1 234 567"},
    {"CoinsPlain", [] { return Formatter::Coins(1234567, false, false); }, "1234567"},
    {"CoinsZeroGrouped", [] { return Formatter::Coins(0, true, false); }, "0"},
    {"CoinsGroupedWithIcon", [] { return Formatter::Coins(1000, true, true); }, Coin() + "1 000"},
    {"CoinsPlainWithIcon", [] { return Formatter::Coins(250, false, true); }, Coin() + "250"},
    {"CoinsGroupedRoundsHalfAway", [] { return Formatter::Coins(999.5, true, false); }, "1 000"},
    {"CoinsGroupedNegative", [] { return Formatter::Coins(-1234.4, true, false); }, "-1 234"},
    {"CoinsGroupedBelowAThousand", [] { return Formatter::Coins(999, true, false); }, "999"},
    {"CoinsGroupedNegativeRoundingToZero", [] { return Formatter::Coins(-0.3, true, false); }, "0"},
    {"CoinsPlainFraction", [] { return Formatter::Coins(12.5, false, false); }, "12.5"},
    {"CoinsPlainShortestDigits", [] { return Formatter::Coins(0.1, false, false); }, "0.1"},
    {"CoinsPlainSmall", [] { return Formatter::Coins(0.0001, false, false); }, "0.0001"},
    {"CoinsPlainTinyIsScientific", [] { return Formatter::Coins(0.00001, false, false); }, "1E-05"},
    {"CoinsPlainFourteenDigits", [] { return Formatter::Coins(123456789012345, false, false); },
     "123456789012345"},
    {"CoinsPlainHugeIsScientific", [] { return Formatter::Coins(1.5e15, false, false); }, "1.5E+15"},
    {"CoinsPlainNegative", [] { return Formatter::Coins(-42, false, false); }, "-42"},

    {"LivesTimeLeftZeroIsFull", [] { return Formatter::LivesTimeLeft(0); }, "Full"},
    {"LivesTimeLeftNegativeIsFull", [] { return Formatter::LivesTimeLeft(-5); }, "Full"},
    {"LivesTimeLeftUnderASecond", [] { return Formatter::LivesTimeLeft(0.4); }, "0:00"},
    {"LivesTimeLeftMinutes", [] { return Formatter::LivesTimeLeft(125); }, "2:05"},

    {"LevelTime", [] { return Formatter::LevelTime(125); }, "2:05"},
    {"LevelTimeRoundsToTheMillisecondFirst", [] { return Formatter::LevelTime(59.9996); }, "1:00"},
    {"LevelTimeJustBelowTheRounding", [] { return Formatter::LevelTime(59.9994); }, "0:59"},
    {"LevelTimeDropsTheFraction", [] { return Formatter::LevelTime(59.4); }, "0:59"},
    {"LevelTimeKeepsTheHourInTheMinutes", [] { return Formatter::LevelTime(3725); }, "62:05"},
    {"LevelTimeNegativeIsZero", [] { return Formatter::LevelTime(-5); }, "0:00"},

    {"LongTime", [] { return Formatter::LongTime(3725); }, "1:02:05"},
    {"LongTimeKeepsTheDayInTheHours", [] { return Formatter::LongTime(25 * 3600); }, "25:00:00"},
    {"LongTimeZero", [] { return Formatter::LongTime(0); }, "0:00:00"},
    {"LongTimeRoundsUpToTheMinute", [] { return Formatter::LongTime(59.9996); }, "0:01:00"},
    {"LongTimeNegativeIsZero", [] { return Formatter::LongTime(-90); }, "0:00:00"},

    {"EndsIn", [] { return Formatter::EndsIn(3725); }, "Ends in 1:02:05"},
    {"EndsInAfterADay", [] { return Formatter::EndsIn(26 * 3600 + 61); }, "Ends in 26:01:01"},
    {"UnlocksIn", [] { return Formatter::UnlocksIn(90); }, "Unlocks in 0:01:30"},

    {"ShorTime", [] { return Formatter::ShorTime(5400, false); }, "1h"},
    {"ShorTimeUnderAnHour", [] { return Formatter::ShorTime(1800, false); }, "0h"},
    {"ShorTimeWithIcon", [] { return Formatter::ShorTime(5400, true); }, Watch() + "1h"},
    {"ShorTimeKeepsTheDayInTheHours", [] { return Formatter::ShorTime(25 * 3600, false); }, "25h"},
    {"ShorTimeNegativeIsZero", [] { return Formatter::ShorTime(-3600, false); }, "0h"},

    {"YouCompletedLevelX", [] { return Formatter::YouCompletedLevelX(7); }, "You completed level 7!"},
    {"LevelX", [] { return Formatter::LevelX(12); }, "Level 12"},
    {"LevelXNegative", [] { return Formatter::LevelX(-1); }, "Level -1"},
    {"DayX", [] { return Formatter::DayX(3); }, "Day 3"},

    {"XAmount", [] { return Formatter::XAmount(3); }, "x3"},
    {"AmountX", [] { return Formatter::AmountX(3); }, "3x"},
    {"XAmountNegative", [] { return Formatter::XAmount(-2); }, "x-2"},

    {"ScoreZero", [] { return Formatter::Score(0); }, "-"},
    {"ScoreNegative", [] { return Formatter::Score(-4); }, "-"},
    {"ScoreGroupedWithCommas", [] { return Formatter::Score(1234567.5); }, "1,234,568"},
    {"ScoreRoundsDown", [] { return Formatter::Score(999.4); }, "999"},
    {"ScorePositiveBelowAHalf", [] { return Formatter::Score(0.4); }, "0"},

    {"XoutY", [] { return Formatter::XoutY(3, 10); }, "3/10"},

    {"Energy", [] { return Formatter::Energy(5, false); }, "5"},
    {"EnergyWithIcon", [] { return Formatter::Energy(2.5, true); }, InlineSprites::Energy() + "2.5"},

    {"TimeGoal", [] { return Formatter::TimeGoal(125); }, Watch() + " 2:05"},
    {"RevivePrice", [] { return Formatter::RevivePrice(1500); }, Coin() + "1500\nPlay on"},

    {"PlusAmount", [] { return Formatter::PlusAmount(5); }, "+5"},
    {"PlusAmountNegative", [] { return Formatter::PlusAmount(-5); }, "+-5"},
    {"PlusAmountZero", [] { return Formatter::PlusAmount(0); }, "+0"},

    {"PercentHalfToEvenDown", [] { return Formatter::Percent(0.125f); }, "12%"},
    {"PercentSinglePrecisionRoundsUp", [] { return Formatter::Percent(0.135f); }, "14%"},
    {"PercentHalfToEvenUp", [] { return Formatter::Percent(0.375f); }, "38%"},
    {"PercentWhole", [] { return Formatter::Percent(1.0f); }, "100%"},
    {"PercentSmallNegativeIsZero", [] { return Formatter::Percent(-0.001f); }, "0%"},

    {"DoIt", [] { return Formatter::DoIt(250); }, "Do It  " + InlineSprites::Decoration() + "250"},
    {"AreaNumber", [] { return Formatter::AreaNumber(4); }, "Area 4"},
};

// WithParamInterface adds the parameter to the existing fixture, so the table's cases get the same
// English setup as the plain tests.
class FormatterCases : public FormatterTest, public ::testing::WithParamInterface<FormatCase> {};

// The stored call runs here. For 3725 seconds, LongTime gives 1:02:05, while LevelTime has no hour
// field and gives 62:05, since 62 * 60 + 5 is 3725. For 59.9996 seconds, rounding to the
// millisecond gives 60.000 and so 1:00, but 59.9994 gives 59.999 and stays at 0:59 once the
// fraction is dropped.
TEST_P(FormatterCases, Formats) { EXPECT_EQ(GetParam().format(), GetParam().expected); }

// The generator replaces GoogleTest's running index with the case's name, so a failure reads as
// Formatter/FormatterCases.Formats/CoinsGrouped and can be picked by a filter.
INSTANTIATE_TEST_SUITE_P(Formatter, FormatterCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatterTest, TranslationsAreTemplatesSoStrayBracesShowAsWritten) {
    LocalizationManager::Shared().SetCurrentLanguage("xx");
    // Just the exact text {0} is replaced. {ends} and {1} match no argument and stay, where a
    // strict format function would reject them.
    EXPECT_EQ(Formatter::EndsIn(3725), "{ends} 1:02:05 in {1}");
    EXPECT_EQ(Formatter::UnlocksIn(61), "}0:01:01{");
    // Doubled braces are not an escape here: the inner {0} of {{0}} is replaced and the outer pair
    // stays, giving {4}. Formatters that treat {{ as an escaped brace would print {0} instead.
    EXPECT_EQ(Formatter::LevelX(4), "4-4 {4}");
    // Without a placeholder the number has nowhere to go, so the day is left out and no error is
    // raised.
    EXPECT_EQ(Formatter::DayX(2), "no placeholder {");
    // A format suffix makes the placeholder a different text from {0}, so it is shown as written
    // and the 5 does not appear.
    EXPECT_EQ(Formatter::YouCompletedLevelX(5), "{0:D3}");
    // A term this language lacks comes from English.
    EXPECT_EQ(Formatter::LivesTimeLeft(0), "Full");
}

// Two kinds of bad input are told apart: a value that is no number is an invalid argument, and one
// too large in either direction is an overflow. Callers that catch these rely on the difference.
TEST_F(FormatterTest, DurationsThatAreNoNumberOrOutOfRangeThrow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_THROW(Formatter::LevelTime(nan), std::invalid_argument);
    // A finite value can overflow too, so a check for infinity alone would not be enough.
    EXPECT_THROW(Formatter::LongTime(1e300), std::overflow_error);
    // Ordinary negative durations show as zero, but minus infinity still has to throw, so the
    // range check cannot be replaced by clamping negatives first.
    EXPECT_THROW(Formatter::ShorTime(-infinity, false), std::overflow_error);
    EXPECT_THROW(Formatter::EndsIn(infinity), std::overflow_error);
    // The largest duration still formats.
    EXPECT_EQ(Formatter::ShorTime(922337203685.0, false), "256204778h");
}

TEST(InlineSpritesTest, TagsNameTheSheetAndTheIcon) {
    // One tag is spelled out in full to pin the syntax. The loop below compares with GetSprite, so
    // by itself it would still pass if the syntax changed in both places.
    EXPECT_EQ(InlineSprites::Coin(), R"(<sprite="InlineSprites" name="004_icon_coin">)");
    // Pairs an icon's name in the sheet with the accessor that must return its tag, so swapping
    // two accessors is caught. The map holds addresses, which works because the accessors return
    // references.
    const std::map<std::string, const std::string*> icons = {
        {"001_infinite_icon", &InlineSprites::Infinite()},
        {"002_icon_goal", &InlineSprites::Goal()},
        {"003_icon_goal_ice", &InlineSprites::GoalIce()},
        {"004_icon_coin", &InlineSprites::Coin()},
        {"005_icon_energy", &InlineSprites::Energy()},
        {"006_icon_checkmark", &InlineSprites::Checkmark()},
        {"007_icon_diamond", &InlineSprites::Decoration()},
        {"008_icon_watch", &InlineSprites::Watch()},
    };
    for (const auto& [icon, tag] : icons) EXPECT_EQ(*tag, InlineSprites::GetSprite(icon)) << icon;
}

// The tags must mean something to the text component, and the sheet must hold every icon.
TEST(InlineSpritesTest, EveryTagResolvesToAnAuthoredIcon) {
    // A library of its own, not the global one, so the result does not depend on what other tests
    // have loaded.
    engine::ui::SpriteLibrary library;
    library.LoadFolder(kContent + "/ui", kContent);
    const std::string tags = InlineSprites::Infinite() + InlineSprites::Goal() + InlineSprites::GoalIce() +
                             InlineSprites::Coin() + InlineSprites::Energy() + InlineSprites::Checkmark() +
                             InlineSprites::Decoration() + InlineSprites::Watch();
    engine::ui::RichTextResult parsed;
    // The letters mark both ends of the text. A tag the parser did not take as markup would leave
    // its characters between them, so a plain text of exactly "xy" shows that the tags were
    // consumed.
    engine::ui::ParseRichText("x" + tags + "y", parsed);
    EXPECT_EQ(parsed.Plain, "xy");
    int sprites = 0;
    for (const auto& run : parsed.Runs) {
        // The letters x and y produce text runs, which have no sheet to look up.
        if (run.RunKind != engine::ui::RichTextRun::Kind::Sprite) continue;
        ++sprites;
        EXPECT_EQ(run.Sheet, "InlineSprites");
        EXPECT_NE(library.Find(run.Sheet, run.Name), nullptr) << run.Name;
    }
    // The checks inside the loop pass without effect if no sprite run is found, so the count is
    // what proves that the eight tags were seen. A new icon has to be added to the joined text and
    // to this number.
    EXPECT_EQ(sprites, 8);
}

TEST(LocalizedTermsTest, EnglishContentHoldsEveryTermAndThePlaceholdersTheFormatterNeeds) {
    // Loads the shipped English file directly and leaves the shared manager alone, so this test
    // needs no fixture.
    const LocalizationTable english = LocalizationTable::Load(kContent + "/localization/en.json");
    for (const std::string_view key : TermKeys::All) {
        const std::string* text = english.Find(key);
        // A fatal check, because the pointer is dereferenced on the next line.
        ASSERT_NE(text, nullptr) << key;
        EXPECT_FALSE(text->empty()) << key;
    }
    // These are the terms that receive a number. A text without {0} would still format, but
    // silently lose its value, as the "xx" day text shows, so the placeholder is checked here.
    for (const std::string_view key : {TermKeys::timer_ends_in, TermKeys::timer_unlocks_in, TermKeys::level_x,
                                       TermKeys::day_x, TermKeys::you_completed_level_x}) {
        // There is no null check of its own: the loop above has to have stopped the test for a
        // missing term, so a key listed here must also be in TermKeys::All.
        EXPECT_NE(english.Find(key)->find("{0}"), std::string::npos) << key;
    }
}

TEST_F(FormatterTest, AccessorsReadTheCurrentLanguage) {
    EXPECT_EQ(LocalizedTerms::full(), "Full");
    EXPECT_EQ(LocalizedTerms::revive_play_on(), "Play on");
    // Switching in the middle of the test shows that the accessors look the term up on each call
    // and do not keep the first answer.
    LocalizationManager::Shared().SetCurrentLanguage("xx");
    // An accessor returns the raw template, with its placeholders unfilled; putting the number in
    // is left to Formatter.
    EXPECT_EQ(LocalizedTerms::level_x(), "{0}-{0} {{0}}");
}

}  // namespace
}  // namespace qf
