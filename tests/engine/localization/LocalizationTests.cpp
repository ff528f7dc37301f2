/*
 * Checks how localization tables are read from JSON and how the manager picks a language and finds
 * texts. A table carries a code, a language name and its terms, and errors in it are expected as
 * exact messages. The manager collects tables, prefers English until a language is set, and falls
 * back to English and then to the key itself. Gaps show up as console warnings, which the tests
 * count through a scoped capture.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/device/Console.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/LocalizationTable.h"

namespace engine::localization {
namespace {

using device::ConsoleKind;
using device::ScopedConsoleCapture;
using nlohmann::json;

// The code doubles as the language name, which these tests don't look at.
LocalizationTable Table(std::string code, std::map<std::string, std::string, std::less<>> terms) {
    return LocalizationTable(code, code, std::move(terms));
}

TEST(LocalizationTableTest, ReadsCodeLanguageAndTerms) {
    const auto table = LocalizationTable::FromJson(
        json::parse(
            R"({"code": "en", "language": "English", "terms": {"settings": "Settings", "a/b": "slash"}})"),
        "en.json");
    EXPECT_EQ(table.Code(), "en");
    EXPECT_EQ(table.Language(), "English");
    ASSERT_NE(table.Find("settings"), nullptr);
    EXPECT_EQ(*table.Find("settings"), "Settings");
    // A slash is an ordinary character in a key, not a path into nested terms.
    EXPECT_EQ(*table.Find("a/b"), "slash");
    EXPECT_EQ(table.Find("Settings"), nullptr);
}

TEST(LocalizationTableTest, BadFilesNameTheFileThePathAndTheProblem) {
    struct Case {
        const char* document;
        const char* message;
    };
    // Paths in the messages are JSON Pointers, so inside a key ~ is written ~0 and / is written
    // ~1: a/b~c becomes a~1b~0c. An empty key leaves the path ending in a slash.
    const Case cases[] = {
        {R"([])", "en.json: expected an object, got array"},
        {R"({"language": "English", "terms": {}})", "en.json: /code: missing"},
        {R"({"code": 7, "language": "English", "terms": {}})",
         "en.json: /code: expected a string, got number"},
        {R"({"code": "", "language": "English", "terms": {}})", "en.json: /code: must not be empty"},
        {R"({"code": "en", "terms": {}})", "en.json: /language: missing"},
        {R"({"code": "en", "language": "English"})", "en.json: /terms: missing"},
        {R"({"code": "en", "language": "English", "terms": []})",
         "en.json: /terms: expected an object, got array"},
        {R"({"code": "en", "language": "English", "terms": {"full": 1}})",
         "en.json: /terms/full: expected a string, got number"},
        {R"({"code": "en", "language": "English", "terms": {"a/b~c": null}})",
         "en.json: /terms/a~1b~0c: expected a string, got null"},
        {R"({"code": "en", "language": "English", "terms": {"": "x"}})",
         "en.json: /terms/: a term key must not be empty"},
    };
    for (const auto& c : cases) {
        try {
            LocalizationTable::FromJson(json::parse(c.document), "en.json");
            // Reached if the load did not throw. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted " << c.document;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.document;
        }
    }
}

TEST(LocalizationTableTest, AMissingFileOrBrokenJsonFailsTheLoad) {
    EXPECT_THROW(LocalizationTable::Load("/no/such/en.json"), std::runtime_error);
    // A file that is not JSON. The parse error of nlohmann's library does not derive from
    // std::runtime_error, so Load has to report it as one.
    EXPECT_THROW(LocalizationTable::Load(QF_SOURCE_DIR "/CMakeLists.txt"), std::runtime_error);
}

TEST(LocalizationManagerTest, EnglishComesFirstUnlessALanguageIsChosen) {
    LocalizationManager manager;
    EXPECT_EQ(manager.CurrentLanguageCode(), "");
    manager.AddTable(Table("de", {{"settings", "Einstellungen"}}));
    EXPECT_EQ(manager.CurrentLanguageCode(), "de") << "the only table";
    manager.AddTable(Table("en", {{"settings", "Settings"}}));
    EXPECT_EQ(manager.CurrentLanguageCode(), "en");
    // English leads the list although German was added first.
    EXPECT_EQ(manager.LanguageCodes(), (std::vector<std::string>{"en", "de"}));

    // Subscribing after the tables are in keeps the automatic switch to English out of the list;
    // what follows is one successful change.
    std::vector<std::string> changes;
    auto subscription =
        manager.OnLanguageChanged()->Subscribe([&](const std::string& code) { changes.push_back(code); });
    EXPECT_TRUE(manager.SetCurrentLanguage("de"));
    // An unknown code is refused and German stays current, as the next lookup shows.
    EXPECT_FALSE(manager.SetCurrentLanguage("fr"));
    EXPECT_EQ(manager.GetTranslation("settings"), "Einstellungen");
    manager.AddTable(Table("en", {{"settings", "Options"}}));
    EXPECT_EQ(manager.CurrentLanguageCode(), "de") << "a chosen language stays";
    EXPECT_EQ(changes, (std::vector<std::string>{"de"}));
    subscription->Dispose();
}

TEST(LocalizationManagerTest, GapsFallBackAndAreReportedOncePerTerm) {
    LocalizationManager manager;
    manager.AddTable(Table("en", {{"full", "Full"}, {"settings", "Settings"}}));
    manager.AddTable(Table("de", {{"full", "Voll"}}));
    ScopedConsoleCapture console;

    struct Case {
        const char* language;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"en", "full", "Full"},         {"en", "missing_term", "missing_term"}, {"de", "full", "Voll"},
        {"de", "settings", "Settings"}, {"de", "missing_term", "missing_term"},
    };
    // Repeating the lookups shows that a gap warns once, not once per call or per round.
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : cases) {
            manager.SetCurrentLanguage(c.language);
            EXPECT_EQ(manager.GetTranslation(c.key), c.text) << c.language << " " << c.key;
        }
    }
    // 15 lookups give two warnings: missing_term once although both languages ask for it, and
    // settings once for its German gap.
    EXPECT_EQ(console.Count(ConsoleKind::Warning), 2u);
    EXPECT_TRUE(console.Contains(ConsoleKind::Warning, {"\"missing_term\"", "has no text"}));
    EXPECT_TRUE(console.Contains(ConsoleKind::Warning, {"\"settings\"", "\"de\""}));
}

TEST(LocalizationManagerTest, TheGameTablesLoadWithEnglishCurrent) {
    LocalizationManager manager;
    manager.LoadFolder(QF_SOURCE_DIR "/content/localization");
    EXPECT_EQ(manager.CurrentLanguageCode(), "en");
    ScopedConsoleCapture console;
    for (const char* key :
         {"full", "settings", "loading", "timer_ends_in", "ad_video_state_message_no_internet"}) {
        // A term without text comes back as its own key, so a differing result means a text was
        // found.
        EXPECT_NE(manager.GetTranslation(key), key) << key;
    }
    EXPECT_EQ(console.Count(ConsoleKind::Warning), 0u);
    EXPECT_THROW(manager.LoadFolder("/no/such/folder"), std::runtime_error);
}

}  // namespace
}  // namespace engine::localization
