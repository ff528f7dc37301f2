/*
 * Checks a key-value store that keeps ints, floats and strings in one JSON file. Changes stay in
 * memory until Save writes them, so the tests open a second store on the same folder to see what
 * really reached the disk. A file that cannot be parsed is reported on the console, renamed out of
 * the way with its bytes intact, and replaced by an empty working store. Each test gets its own
 * temporary folder through the fixture.
 */
#include "engine/device/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/device/Console.h"
#include "tests/engine/device/TempFolder.h"

namespace engine::device {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

class PreferenceStoreTest : public ::testing::Test {
  protected:
    std::filesystem::path File() const { return _temp / PreferenceStore::FileName; }

    // Lists the copies of damaged files by their name prefix. The rest of the name is a time
    // stamp, which a test cannot predict.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> names;
        for (const auto& name : _temp.Names()) {
            if (name.starts_with("preferences.json.corrupt-")) names.push_back(name);
        }
        return names;
    }

    TempFolder _temp;
};

// A key holds one value of one kind. Asking for it as another kind gives the caller's default and
// never a conversion, so the int 1 read as a float with default 2.5 gives 2.5.
TEST_F(PreferenceStoreTest, KindsAreDistinct) {
    PreferenceStore store(_temp.Path());
    store.SetInt("Audio.MusicEnabled", 1);
    store.SetFloat("Volume", 0.5f);
    store.SetString("UserInfo.Id", "abc");

    EXPECT_EQ(store.GetInt("Audio.MusicEnabled", 7), 1);
    EXPECT_EQ(store.GetString("Audio.MusicEnabled", "dflt"), "dflt");
    EXPECT_EQ(store.GetFloat("Audio.MusicEnabled", 2.5f), 2.5f);
    EXPECT_EQ(store.GetInt("Volume", 7), 7);
    EXPECT_EQ(store.GetString("Volume", "dflt"), "dflt");
    EXPECT_EQ(store.GetInt("UserInfo.Id", 7), 7);
    EXPECT_EQ(store.GetFloat("UserInfo.Id", 2.5f), 2.5f);

    // Writing another kind replaces the value; the key stays.
    store.SetString("Audio.MusicEnabled", "yes");
    EXPECT_EQ(store.GetInt("Audio.MusicEnabled", 7), 7);
    EXPECT_EQ(store.GetString("Audio.MusicEnabled"), "yes");
}

TEST_F(PreferenceStoreTest, MissingKeysGiveTheDefault) {
    PreferenceStore store(_temp.Path());
    EXPECT_FALSE(store.HasKey("SignInState"));
    EXPECT_EQ(store.GetInt("SignInState", 3), 3);
    EXPECT_EQ(store.GetInt("SignInState"), 0);
    EXPECT_EQ(store.GetFloat("x", -1.25f), -1.25f);
    EXPECT_EQ(store.GetString("Savegame.QuickSave"), "");
    EXPECT_EQ(store.GetString("Savegame.QuickSave", "none"), "none");
}

// Uses the extremes of each kind, because a round trip through text is where they would get lost:
// INT_MIN, the smallest denormal, infinities, negative zero, escapes, non-ASCII text and an empty
// key.
TEST_F(PreferenceStoreTest, SaveAndReloadKeepEveryValueAndKind) {
    const std::pair<const char*, int> ints[] = {
        {"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"neg", -42}};
    const std::pair<const char*, float> floats[] = {
        {"f.tenth", 0.1f},
        {"f.max", FLT_MAX},
        {"f.denormal", std::numeric_limits<float>::denorm_min()},
        {"f.negzero", -0.0f},
        {"f.third", 1.0f / 3},
        {"f.inf", std::numeric_limits<float>::infinity()},
        {"f.ninf", -std::numeric_limits<float>::infinity()},
        {"f.whole", 3.0f},
    };
    // The string "42" must come back as a string, so the kind has to be stored with the value and
    // not guessed from its looks.
    const std::pair<const char*, const char*> strings[] = {
        {"s.empty", ""},
        {"s.json", "{\"Id\":\"x\",\"Version\":11}"},
        {"s.escapes", "line\nbreak\ttab \\ \"quoted\""},
        {"s.unicode", "Grüße — 静か"},
        {"s.lookslikenumber", "42"},
        {"", "empty key"},
    };
    {
        PreferenceStore store(_temp.Path());
        for (auto [key, value] : ints) store.SetInt(key, value);
        for (auto [key, value] : floats) store.SetFloat(key, value);
        for (auto [key, value] : strings) store.SetString(key, value);
        // NaN is kept out of the table because it compares unequal to itself, and the EXPECT_EQ in
        // the loop below would fail even for a correct round trip.
        store.SetFloat("f.nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore reloaded(_temp.Path());
    for (auto [key, value] : ints) EXPECT_EQ(reloaded.GetInt(key, 99), value) << key;
    for (auto [key, value] : floats) {
        const float back = reloaded.GetFloat(key, 99.0f);
        EXPECT_EQ(back, value) << key;
        // -0.0f == 0.0f is true, so a lost minus sign shows up only in the sign bit.
        EXPECT_EQ(std::signbit(back), std::signbit(value)) << key;
    }
    for (auto [key, value] : strings) EXPECT_EQ(reloaded.GetString(key, "?"), value) << key;
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("f.nan", 0.0f)));
    // The kinds stay apart after a reload too. This includes 3.0f, which must not turn into an int
    // although it has no fraction.
    EXPECT_EQ(reloaded.GetString("zero", "?"), "?");
    EXPECT_EQ(reloaded.GetInt("s.lookslikenumber", 99), 99);
    EXPECT_EQ(reloaded.GetFloat("zero", 99.0f), 99.0f);
    EXPECT_EQ(reloaded.GetInt("f.whole", 99), 99);
    // Widened to double, 0.1f would print as 0.10000000149..., which does not contain "0.1,". The
    // comma in the search text also means that another member has to follow this one in the file.
    EXPECT_NE(ReadFile(File()).find("0.1,"), std::string::npos)
        << "floats are written in their shortest form";
}

// A temporary store built on the same folder reads the file afresh, so it shows the saved state
// while the first store shows the state in memory. Deleting a key follows the same rule as setting
// one: the file keeps it until Save.
TEST_F(PreferenceStoreTest, SettersOnlyChangeMemoryUntilSave) {
    PreferenceStore store(_temp.Path());
    store.SetInt("Gdpr.Accepted", 1);
    EXPECT_EQ(store.GetInt("Gdpr.Accepted"), 1);
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_FALSE(PreferenceStore(_temp.Path()).HasKey("Gdpr.Accepted"));

    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(PreferenceStore(_temp.Path()).HasKey("Gdpr.Accepted"));

    store.DeleteKey("Gdpr.Accepted");
    EXPECT_FALSE(store.HasKey("Gdpr.Accepted"));
    EXPECT_TRUE(PreferenceStore(_temp.Path()).HasKey("Gdpr.Accepted"));
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(PreferenceStore(_temp.Path()).HasKey("Gdpr.Accepted"));
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesTheFileOnSave) {
    {
        PreferenceStore store(_temp.Path());
        store.SetInt("a", 1);
        store.SetString("b", "x");
        ASSERT_TRUE(store.Save());
    }
    // This store loads both keys from disk first, so DeleteAll is tested on loaded values and not
    // just on ones set in the same session.
    PreferenceStore store(_temp.Path());
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    ASSERT_TRUE(store.Save());
    PreferenceStore reloaded(_temp.Path());
    EXPECT_FALSE(reloaded.HasKey("a"));
    EXPECT_FALSE(reloaded.HasKey("b"));
}

// Covers both ends of saving: missing parent folders are created, and a path that cannot be
// written makes Save return false and log the file's path.
TEST_F(PreferenceStoreTest, SaveCreatesTheFolderAndReportsFailure) {
    PreferenceStore fresh(_temp / "new" / "data");
    fresh.SetInt("a", 1);
    ASSERT_TRUE(fresh.Save());
    EXPECT_TRUE(std::filesystem::exists(_temp / "new" / "data" / "preferences.json"));

    std::filesystem::create_directory(File());  // a folder where the file should go
    ScopedConsoleCapture console;
    PreferenceStore blocked(_temp.Path());
    // Something unreadable is reported in other words than a damaged file, whose message says
    // "damaged".
    EXPECT_TRUE(console.Contains(ConsoleKind::Error, {File().string(), "cannot be read"}));
    blocked.SetInt("a", 1);
    EXPECT_FALSE(blocked.Save());
    EXPECT_TRUE(console.Contains(ConsoleKind::Error, {"preferences", File().string()}));
    // Still pending: a later save tries again.
    std::filesystem::remove(File());
    EXPECT_TRUE(blocked.Save());
    EXPECT_EQ(PreferenceStore(_temp.Path()).GetInt("a"), 1);
}

struct DamagedCase {
    const char* name;
    std::string text;
    const char* problem;  // a fragment of the reported problem
};

// Each row breaks one rule of the format and names a fragment of the message it must cause. Some
// sit right at a limit: -2147483649 is one below the smallest 32-bit int, and 3.4028236e38 is just
// above FLT_MAX. The rows with 100000 brackets would exhaust the stack of a parser that recursed
// once per level. The last of them is never closed, yet the expected problem is the object under
// "a", not the missing end.
std::vector<DamagedCase> DamagedFiles() {
    return {
        {"empty file", "", "unexpected end of input"},
        {"not JSON", "hello", "syntax error"},
        {"truncated", R"({"int":{"a":1})", "unexpected end of input"},
        {"trailing text", R"({"int":{}} x)", "syntax error"},
        {"top-level array", "[]", "not an object"},
        {"top-level number", "42", "not an object"},
        {"top-level null", "null", "not an object"},
        {"unknown section", R"({"other":{}})", "unknown member \"other\""},
        {"section not an object", R"({"int":5})", "member \"int\" holds a number"},
        {"string under int", R"({"int":{"a":"1"}})", "\"a\" is a string"},
        {"fraction under int", R"({"int":{"a":1.5}})", "fractional"},
        {"bool under int", R"({"int":{"a":true}})", "boolean"},
        {"int too large", R"({"int":{"a":3000000000}})", "32-bit"},
        {"int too small", R"({"int":{"a":-2147483649}})", "32-bit"},
        {"huge integer", R"({"int":{"a":123456789012345678901234567890}})", "\"a\""},
        {"float too large", R"({"float":{"a":1e39}})", "float range"},
        {"float overflows double", R"({"float":{"a":1e400}})", "1e400"},
        {"just above the float range", R"({"float":{"a":3.4028236e38}})", "float range"},
        {"word under float", R"({"float":{"a":"fast"}})", "is a string"},
        {"number under string", R"({"string":{"a":1}})", "is a number"},
        {"null under string", R"({"string":{"a":null}})", "is null"},
        {"nested object", R"({"string":{"a":{"b":"c"}}})", "is an object"},
        {"nested array", R"({"int":{"a":[1]}})", "is an array"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "not an object"},
        {"deep nesting inside", R"({"int":{"a":)" + std::string(100000, '{'), "is an object"},
        {"section twice", R"({"int":{"a":1},"int":{"b":2}})", "appears twice"},
        {"key in two kinds", R"({"int":{"a":1},"string":{"a":"x"}})", "appears twice"},
        {"key twice", R"({"int":{"a":1,"a":2}})", "appears twice"},
        {"invalid UTF-8", "{\"string\":{\"a\":\"\xff\"}}", "UTF-8"},
    };
}

// Runs one full cycle per damaged text: load, report, move aside, then use the store normally. The
// lookups of "a" matter in rows such as the repeated section, where a valid value for "a" comes
// before the damage: nothing read up to that point may be kept.
TEST_F(PreferenceStoreTest, DamagedFileIsReportedMovedAsideAndTheStoreStartsEmpty) {
    for (const auto& c : DamagedFiles()) {
        SCOPED_TRACE(c.name);
        // All rows share one folder, so copies left by the previous row go first. Otherwise the
        // count of exactly one below would fail from the second row on.
        for (const auto& name : AsideFiles()) std::filesystem::remove(_temp / name);
        WriteFile(File(), c.text);

        ScopedConsoleCapture console;
        PreferenceStore store(_temp.Path());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", -1), -1);
        EXPECT_TRUE(console.Contains(ConsoleKind::Error, {File().string(), "damaged", c.problem}))
            << (console.Lines().empty() ? std::string("(nothing logged)") : console.Lines().front().text);

        // The damaged file is moved and not copied, so the next start does not meet the same
        // damage again.
        EXPECT_FALSE(std::filesystem::exists(File()));
        const auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // Compares lengths only; the date in the sample name is just a pattern of the right width.
        // The check on the last character confirms the closing Z.
        EXPECT_EQ(aside[0].size(), std::string("preferences.json.corrupt-20200131T080509Z").size())
            << aside[0];
        EXPECT_EQ(aside[0].back(), 'Z');
        // The copy must match byte for byte, including the invalid UTF-8 row, so that its content
        // can still be recovered by hand.
        EXPECT_EQ(ReadFile(_temp / aside[0]), c.text);

        // The store works normally afterwards.
        store.SetInt("a", 5);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore(_temp.Path()).GetInt("a"), 5);
    }
}

// Both stores are likely to be opened within the same second, and the stamp in the name goes no
// finer than seconds. The second copy must still not overwrite the first.
TEST_F(PreferenceStoreTest, RepeatedDamageKeepsEveryDamagedCopy) {
    ScopedConsoleCapture console;
    WriteFile(File(), "first");
    PreferenceStore first(_temp.Path());
    WriteFile(File(), "second");
    PreferenceStore second(_temp.Path());
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(_temp / aside[0]), ReadFile(_temp / aside[1])};
    // A folder listing has no fixed order, so the contents are sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// Accepts what a text editor may leave behind: a UTF-8 byte order mark, loose spacing and line
// breaks. Whole numbers are fine in the float section, even 4294967296, which is 2 to the power 32
// and too large for an int but exact as a float. None of this may be logged or moved aside.
TEST_F(PreferenceStoreTest, ReadsHandWrittenVariants) {
    WriteFile(
        File(),
        "\xEF\xBB\xBF { \"float\" : { \"whole\" : 2 , \"big\": 4294967296 },\n \"int\": {\"u\": 7} }\n");
    ScopedConsoleCapture console;
    PreferenceStore store(_temp.Path());
    EXPECT_EQ(console.Lines().size(), 0u);
    EXPECT_EQ(store.GetFloat("whole"), 2.0f);
    EXPECT_EQ(store.GetFloat("big"), 4294967296.0f);
    EXPECT_EQ(store.GetInt("u"), 7);
    EXPECT_TRUE(AsideFiles().empty());
}

// The process-wide instance outlives this test, so a test that uses it has to configure its folder
// first.
TEST_F(PreferenceStoreTest, ProcessInstanceFollowsTheConfiguredFolder) {
    TempFolder other;
    PreferenceStore::ConfigureInstance(_temp.Path());
    auto& instance = PreferenceStore::Instance();
    instance.SetString("UserInfo.Id", "player-1");
    ASSERT_TRUE(instance.Save());
    EXPECT_EQ(PreferenceStore(_temp.Path()).GetString("UserInfo.Id"), "player-1");

    PreferenceStore::ConfigureInstance(other.Path());
    // Reconfiguring changes the same object in place, so references taken earlier stay valid.
    // Values from the old folder disappear with the switch.
    EXPECT_EQ(&PreferenceStore::Instance(), &instance);
    EXPECT_FALSE(instance.HasKey("UserInfo.Id"));
    EXPECT_EQ(instance.FilePath(), other.Path() / "preferences.json");
}

}  // namespace
}  // namespace engine::device
