/*
 * Covers reading and editing JSON objects through the helpers, using a small savegame that is
 * parsed afresh for each test. Besides the values, the tests compare the order of the keys,
 * because adding and renaming are expected to append at the end. Failed edits are followed by a
 * check that the document is unchanged.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/foundation/extensions/JsonObjectExtensions.h"

namespace qf {
namespace {

using namespace JsonObjectExtensions;

// Returns names in iteration order. The expected lists are not alphabetical, so they hold only
// while Json keeps insertion order.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

class JsonObjectExtensionsTest : public ::testing::Test {
  protected:
    // "gone" is present but null, which lets the tests tell a null value from a missing name.
    Json _savegame = Json::parse(R"({"version": 3, "coins": {"amount": 120}, "name": "Ada", "gone": null})");
};

// A missing or null child yields the type's default, such as 0 or an empty string. A child of the
// wrong type, or a parent that is not an object, throws.
TEST_F(JsonObjectExtensionsTest, GetValueConvertsTheChild) {
    EXPECT_EQ(GetValue<int>(_savegame, "version"), 3);
    EXPECT_EQ(GetValue<std::string>(_savegame, "name"), "Ada");
    EXPECT_EQ(GetValue<int>(_savegame, "missing"), 0);
    EXPECT_EQ(GetValue<std::string>(_savegame, "gone"), "");
    EXPECT_THROW(GetValue<int>(_savegame, "name"), Json::type_error);
    EXPECT_THROW(GetValue<int>(_savegame["version"], "x"), std::invalid_argument);
}

TEST_F(JsonObjectExtensionsTest, GetJObjectEditsInPlace) {
    // The result points into the document, so writing through it changes the savegame itself.
    Json* coins = GetJObject(_savegame, "coins");
    ASSERT_NE(coins, nullptr);
    (*coins)["amount"] = 5;
    EXPECT_EQ(_savegame["coins"]["amount"], 5);

    EXPECT_EQ(GetJObject(_savegame, "missing"), nullptr);
    EXPECT_EQ(GetJObject(_savegame, "gone"), nullptr);
    EXPECT_THROW(GetJObject(_savegame, "name"), std::invalid_argument);
}

TEST_F(JsonObjectExtensionsTest, AddPropertyAppendsNewNamesOnly) {
    AddProperty(_savegame, "energy", Json::object({{"lives", 5}}));
    AddProperty(_savegame, "levels", std::vector<int>{1, 2});

    EXPECT_EQ(Keys(_savegame),
              (std::vector<std::string>{"version", "coins", "name", "gone", "energy", "levels"}));
    EXPECT_EQ(_savegame["levels"], Json::array({1, 2}));

    // A name already in use is refused, and the old value must survive the attempt.
    EXPECT_THROW(AddProperty(_savegame, "name", "Bob"), std::invalid_argument);
    EXPECT_EQ(_savegame["name"], "Ada");
}

TEST_F(JsonObjectExtensionsTest, RemovePropertyIgnoresMissingNames) {
    RemoveProperty(_savegame, "coins");
    RemoveProperty(_savegame, "missing");
    EXPECT_EQ(Keys(_savegame), (std::vector<std::string>{"version", "name", "gone"}));
}

// The value is taken out and appended under the new name, so "coins" goes from second place to
// last.
TEST_F(JsonObjectExtensionsTest, RenamePropertyMovesTheValueToTheEnd) {
    RenameProperty(_savegame, "coins", "currencies");
    EXPECT_EQ(Keys(_savegame), (std::vector<std::string>{"version", "name", "gone", "currencies"}));
    EXPECT_EQ(_savegame["currencies"]["amount"], 120);

    // Renaming a name that does not exist still creates the new one, holding null.
    RenameProperty(_savegame, "missing", "added");
    EXPECT_TRUE(_savegame["added"].is_null());
}

TEST_F(JsonObjectExtensionsTest, RenameOntoAnExistingNameChangesNothing) {
    // Full copy for comparison: a refused rename must not have removed "coins" already.
    const Json before = _savegame;
    EXPECT_THROW(RenameProperty(_savegame, "coins", "name"), std::invalid_argument);
    EXPECT_EQ(_savegame, before);
}

TEST_F(JsonObjectExtensionsTest, EditsNeedAnObject) {
    Json array = Json::array({1});
    EXPECT_THROW(AddProperty(array, "x", 1), std::invalid_argument);
    EXPECT_THROW(RemoveProperty(array, "x"), std::invalid_argument);
    EXPECT_THROW(RenameProperty(array, "x", "y"), std::invalid_argument);
    EXPECT_EQ(array, Json::array({1}));
}

}  // namespace
}  // namespace qf
