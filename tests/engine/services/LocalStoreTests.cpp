/*
 * Checks the local store through a fixture that opens it over a temporary folder and records
 * completed and failed purchases. InitiatePurchase starts a purchase, its outcome arrives through
 * an observable on a later frame, and a completed purchase stays pending until it is confirmed.
 * The price and purchase files outlive the store object, so opening another store on the same
 * folder plays the part of a restart. Frames have to be run before prices or outcomes are checked.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/device/AtomicFile.h"
#include "engine/rx/Disposable.h"
#include "engine/services/LocalStore.h"
#include "tests/engine/services/ServicesTestSupport.h"

namespace engine::services {
namespace {

using testing::SchedulerFixture;
using testing::TemporaryFolder;

// The flag tells whether a product can be bought repeatedly: remove_ads has false, and a second
// purchase of it is refused as AlreadyOwned.
const std::vector<StoreProduct> Products = {{"coins_small", true}, {"remove_ads", false}};

// remove_ads has no entry here, which the fallback price check depends on.
nlohmann::json DefaultPrices() {
    return nlohmann::json::parse(R"({"coins_small": {"price": 1.99, "currency": "USD"}})");
}

// A store over a folder, with what it reported kept for the checks.
class LocalStoreTest : public SchedulerFixture {
  protected:
    std::shared_ptr<LocalStore> Open(bool confirm = true) {
        folder.Write("script.json",
                     confirm ? R"({"store": {"confirm": true}})" : R"({"store": {"confirm": false}})");
        auto store = LocalStore::InFolder(folder.Path(), DefaultPrices());
        // The recorders are attached before Initialize, so they are in place when a pending
        // purchase is delivered again after a start.
        subscriptions.push_back(store->OnPurchaseCompleted()->Subscribe(
            [this](const StorePurchase& purchase) { completed.push_back(purchase); }));
        subscriptions.push_back(store->OnPurchaseFailed()->Subscribe(
            [this](const StorePurchaseFailure& failure) { failures.push_back(failure); }));
        store->Initialize(Products);
        return store;
    }

    TemporaryFolder folder;
    std::vector<StorePurchase> completed;
    std::vector<StorePurchaseFailure> failures;
    // Members are destroyed in reverse order, so these handles go before the vectors that the
    // callbacks write to.
    std::vector<rx::DisposablePtr> subscriptions;
};

TEST_F(LocalStoreTest, PricesArriveOnALaterFrameAndTheDefaultsAreWrittenOnFirstUse) {
    auto store = Open();
    auto price = store->PriceText("coins_small");
    // The observable exists at once with an empty text; the same object shows the price one frame
    // later.
    EXPECT_EQ(price->Value(), "");
    Frames(1);
    EXPECT_EQ(price->Value(), "$1.99");
    // Not in the defaults: the fallback price, written into the table for editing.
    EXPECT_EQ(store->PriceText("remove_ads")->Value(), "$0.99");
    auto table =
        nlohmann::json::parse(*device::AtomicFile::ReadAllText(folder.Path() / LocalStore::PricesFileName));
    EXPECT_EQ(table["remove_ads"]["price"], 0.99);

    folder.Write(LocalStore::PricesFileName, R"({"coins_small": {"price": 4.5, "currency": "EUR"}})");
    auto reopened = Open();
    Frames(1);
    // The edited file wins over the defaults: 4.5 EUR is shown, not the 1.99 USD of DefaultPrices.
    EXPECT_EQ(reopened->PriceText("coins_small")->Value(), "\u20AC4.50");
}

TEST_F(LocalStoreTest, ADamagedPriceTableIsReportedAndLeftAsItIs) {
    folder.Write(LocalStore::PricesFileName, "{not json");
    auto store = Open();
    Frames(1);
    // The price comes from DefaultPrices when the table cannot be parsed.
    EXPECT_EQ(store->PriceText("coins_small")->Value(), "$1.99");
    EXPECT_EQ(*device::AtomicFile::ReadAllText(folder.Path() / LocalStore::PricesFileName), "{not json");
}

TEST_F(LocalStoreTest, APurchaseStaysPendingUntilConfirmedAndComesAgainAtTheNextStart) {
    auto store = Open();
    Frames(1);
    ASSERT_TRUE(store->InitiatePurchase("coins_small"));
    EXPECT_TRUE(store->IsPurchaseInProgress());
    EXPECT_TRUE(completed.empty());  // never inside the call
    Frames(3);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0].StoreId, "coins_small");
    EXPECT_FALSE(store->IsPurchaseInProgress());
    const auto first = completed[0];

    // Killed before the game confirmed: the next start delivers the same purchase again.
    store.reset();
    // The first delivery is removed from the record, so the count of one below can only come from
    // the reopened store.
    completed.clear();
    store = Open();
    Frames(1);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], first);

    // The id saved from the first delivery also confirms the repeated one, since both are the same
    // purchase.
    store->ConfirmPendingPurchase(first.TransactionId);
    EXPECT_TRUE(store->PendingPurchases().empty());
    store.reset();
    completed.clear();
    store = Open();
    Frames(2);
    EXPECT_TRUE(completed.empty());
}

TEST_F(LocalStoreTest, RefusalsAnswerOnALaterFrameWithTheirReason) {
    // refusedAtOnce is the opposite of what InitiatePurchase returns; even when it is true, the
    // failure event waits for a later frame. A null prepare also skips the frame in which the
    // store becomes initialized.
    struct Case {
        const char* name;
        bool confirm;
        std::function<void(LocalStore&)> prepare;
        std::string storeId;
        StorePurchaseFailureReason reason;
        bool refusedAtOnce;
    };
    const std::vector<Case> cases = {
        {"before initialization", true, nullptr, "coins_small", StorePurchaseFailureReason::NotInitialized,
         true},
        {"unknown product", true, [](LocalStore&) {}, "no_such",
         StorePurchaseFailureReason::ProductUnavailable, true},
        {"while another runs", true, [](LocalStore& s) { s.InitiatePurchase("coins_small"); }, "coins_small",
         StorePurchaseFailureReason::PurchaseInProgress, true},
        {"owned non-consumable", true,
         [this](LocalStore& s) {
             // The purchase runs to its end here, so that remove_ads is owned before the call
             // under test.
             s.InitiatePurchase("remove_ads");
             Frames(3);
         },
         "remove_ads", StorePurchaseFailureReason::AlreadyOwned, true},
        {"cancelled by the player", false, [](LocalStore&) {}, "coins_small",
         StorePurchaseFailureReason::Cancelled, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, remove_ads bought in one case would still be owned in the next. If the
        // file does not exist, remove just returns false.
        std::filesystem::remove(folder.Path() / LocalStore::PurchasesFileName);
        auto store = Open(c.confirm);
        if (c.prepare) {
            Frames(1);
            c.prepare(*store);
        }
        // What prepare caused, such as the completed remove_ads purchase, must not count towards
        // the call under test.
        completed.clear();
        failures.clear();
        EXPECT_EQ(store->InitiatePurchase(c.storeId), !c.refusedAtOnce);
        EXPECT_TRUE(failures.empty());
        Frames(3);
        ASSERT_FALSE(failures.empty());
        EXPECT_EQ(failures.back().StoreId, c.storeId);
        EXPECT_EQ(failures.back().Reason, c.reason);
        // In that case the purchase started by prepare may still complete, so a completed entry is
        // allowed.
        if (c.reason != StorePurchaseFailureReason::PurchaseInProgress) {
            EXPECT_TRUE(completed.empty());
        }
    }
}

TEST(LocalStoreFormatTest, PricesReadAsPlayersExpect) {
    struct Case {
        double price;
        const char* currency;
        const char* text;
    };
    // USD, EUR and GBP put a symbol in front, while CHF puts its code behind. Amounts get two
    // decimals: 4.5 becomes 4.50 and 10 becomes 10.00.
    for (const auto& c : std::vector<Case>{{0.99, "USD", "$0.99"},
                                           {4.5, "EUR", "\u20AC4.50"},
                                           {10, "GBP", "\u00A310.00"},
                                           {12, "CHF", "12.00 CHF"}}) {
        EXPECT_EQ(LocalStore::FormatPrice(c.price, c.currency), c.text);
    }
}

}  // namespace
}  // namespace engine::services
