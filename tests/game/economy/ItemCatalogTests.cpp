/*
 * Checks item names, window lengths and the lookups of ItemCatalog, including the exact texts of
 * its errors. Lookups run against TestCatalog, while failures that need other contents use small
 * catalogues built in the test. Where a message matters, FAIL follows the call in the try block,
 * so a call that does not throw fails the test too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/economy/items/ItemCatalog.h"
#include "tests/game/economy/EconomyTestSupport.h"

namespace qf {
namespace {

using namespace economy_testing;

struct NameCase {
    Item item;
    const char* name;
};

TEST(ItemTest, NamesJoinTypeAndKindWithOneSpace) {
    // A kind that does not fit the type must not show: the last item carries Coins and _30min, yet
    // its name is plain "Energy".
    for (const NameCase& c : {
             NameCase{Item(ItemType::Currencies, CurrencyType::Coins, DiscountedEnergyType::_1min),
                      "Currencies Coins"},
             NameCase{Item(ItemType::DiscountedEnergy, CurrencyType::Coins, DiscountedEnergyType::_120min),
                      "DiscountedEnergy _120min"},
             NameCase{Item(ItemType::Energy, CurrencyType::Coins, DiscountedEnergyType::_30min), "Energy"},
         }) {
        EXPECT_EQ(c.item.Name(), c.name);
    }
    // The cast brings in a value that Name does not accept as a type, and the number has to appear
    // in the message.
    try {
        (void)Item(static_cast<ItemType>(1), CurrencyType::Coins, DiscountedEnergyType::_1min).Name();
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Item Type not set - 1");
    }
}

TEST(ItemTest, WindowLengthsInSeconds) {
    EXPECT_EQ(DiscountedEnergyTypeExtensions::ToSeconds(DiscountedEnergyType::_1min), 60);
    EXPECT_EQ(DiscountedEnergyTypeExtensions::ToSeconds(DiscountedEnergyType::_30min), 1800);
    EXPECT_EQ(DiscountedEnergyTypeExtensions::ToSeconds(DiscountedEnergyType::_120min), 7200);
}

TEST(ItemCatalogTest, FindsEntriesByIdAndByTypeInCatalogueOrder) {
    auto catalog = TestCatalog();
    EXPECT_EQ(catalog->GetItem(kLife).GetItem().GetItemType(), ItemType::Energy);
    EXPECT_EQ(catalog->GetItem(kCoins).RewardIcon(), "InlineSprites/004_icon_coin");
    const auto& windows = catalog->GetItemsOfType(ItemType::DiscountedEnergy);
    // Ends the test here if the size is wrong, before the entries are indexed.
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->Id(), kWindow30);
    EXPECT_EQ(windows[1]->Id(), kWindow120);
    EXPECT_EQ(*catalog->Coin20Dto(), (std::vector<ItemDto>{{kCoins, 20}}));
}

TEST(ItemCatalogTest, MissingIdsTypesAndDuplicatesFail) {
    auto catalog = TestCatalog();
    try {
        catalog->GetItem(kUnknownId);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Item not found :99");
    }
    // A catalogue without windows: asking for that type throws instead of returning an empty list.
    // The null coin list comes back as an empty one, so Coin20Dto can be dereferenced.
    ItemCatalog coinsOnly(
        2, {{1, Item(ItemType::Currencies, CurrencyType::Coins, DiscountedEnergyType::_1min), ""}}, nullptr);
    try {
        coinsOnly.GetItemsOfType(ItemType::DiscountedEnergy);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "ItemType not found :DiscountedEnergy");
    }
    EXPECT_TRUE(coinsOnly.Coin20Dto()->empty());
    const Item coins(ItemType::Currencies, CurrencyType::Coins, DiscountedEnergyType::_1min);
    // The constructor itself rejects the repeated id, so no catalogue with two entries for 7 comes
    // into being.
    EXPECT_THROW(ItemCatalog(3, {{7, coins, ""}, {7, coins, ""}}, nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace qf
