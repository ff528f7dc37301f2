/*
 * Checks that CurrenciesPersistence keeps the observable balances and the savegame record in step,
 * refuses bad amounts and limits balances to the range of an int. The fixture shares the record
 * and the logger with the object under test, so a test can change a balance through one side and
 * read it from the other. Records without coins and currencies without an entry are covered at the
 * end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "game/economy/currencies/CurrenciesPersistence.h"
#include "game/economy/transactions/TransactionException.h"
#include "tests/support/RecordingLogger.h"

namespace qf {
namespace {

using qf::testing::RecordingLogger;

class CurrenciesPersistenceTest : public ::testing::Test {
  protected:
    std::shared_ptr<CurrenciesSavegame> _record = CurrenciesSavegame::Create();
    std::shared_ptr<RecordingLogger> _logger = std::make_shared<RecordingLogger>();
    // Declared last because it is built from the record and the logger above it.
    CurrenciesPersistence _persistence{_record, _logger};
};

TEST_F(CurrenciesPersistenceTest, NewSavegameHoldsZeroCoinsAndWritesEveryChangeIntoTheRecord) {
    auto coins = _persistence.GetCurrency(CurrencyType::Coins);
    // Both calls give the same object, so a subscription made through one also hears changes made
    // through the other.
    EXPECT_EQ(coins, _persistence.GetCurrency(CurrencyType::Coins));
    EXPECT_EQ(coins->Value(), 0);
    std::vector<int> heard;
    auto subscription = coins->Subscribe([&](int value) { heard.push_back(value); });
    _persistence.AddCurrency(20, CurrencyType::Coins);
    // A balance may go below zero: 20 less 30 leaves -10 and is not refused.
    _persistence.SubtractCurrency(30, CurrencyType::Coins);
    EXPECT_EQ(coins->Value(), -10);
    EXPECT_EQ(_record->Currencies.at(CurrencyType::Coins), -10);
    _persistence.SetAmount(-10, CurrencyType::Coins);
    // Subscribing reports the current 0 at once. Setting -10 when the balance is already -10 adds
    // nothing, so three values are heard and not four.
    EXPECT_EQ(heard, (std::vector<int>{0, 20, -10}));
    EXPECT_TRUE(_logger->Entries().empty());
}

TEST_F(CurrenciesPersistenceTest, AmountsNotAboveZeroAreRefused) {
    _persistence.SetAmount(7, CurrencyType::Coins);
    for (int amount : {0, -5}) {
        try {
            _persistence.AddCurrency(amount, CurrencyType::Coins);
            FAIL() << amount;
        } catch (const TransactionException& error) {
            EXPECT_STREQ(error.what(), "Amount has to be greater than zero.");
        }
        EXPECT_THROW(_persistence.SubtractCurrency(amount, CurrencyType::Coins), TransactionException);
    }
    // The refused calls have left the balance as it was.
    EXPECT_EQ(_persistence.GetCurrency(CurrencyType::Coins)->Value(), 7);
}

TEST_F(CurrenciesPersistenceTest, BalancesStopAtTheEndsOfTheirRange) {
    _persistence.SetAmount(2'147'483'000, CurrencyType::Coins);
    // The sum would be 2147484000, which is more than an int can hold, so the balance stops at the
    // maximum instead of wrapping round.
    _persistence.AddCurrency(1000, CurrencyType::Coins);
    EXPECT_EQ(_record->Currencies.at(CurrencyType::Coins), 2'147'483'647);
    _persistence.SetAmount(-2'147'483'000, CurrencyType::Coins);
    _persistence.SubtractCurrency(1000, CurrencyType::Coins);
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
    // spelled as one int literal.
    EXPECT_EQ(_record->Currencies.at(CurrencyType::Coins), -2'147'483'647 - 1);
}

TEST(CurrenciesPersistenceRecordTest, ARecordWithoutCoinsGetsThemBackAtZero) {
    // Made directly and not through Create, which leaves the record without a coins entry.
    // Constructing the persistence adds the entry at 0 and logs one error.
    auto record = std::make_shared<CurrenciesSavegame>();
    auto logger = std::make_shared<RecordingLogger>();
    CurrenciesPersistence persistence(record, logger);
    EXPECT_EQ(record->Currencies.at(CurrencyType::Coins), 0);
    EXPECT_EQ(logger->Errors(), std::vector<std::string>{"The savegame holds no coins entry"});
    persistence.AddCurrency(5, CurrencyType::Coins);
    EXPECT_EQ(record->Currencies.at(CurrencyType::Coins), 5);
}

TEST_F(CurrenciesPersistenceTest, ACurrencyTheRecordDoesNotHoldIsNotImplemented) {
    // The cast makes a value for which the record has no entry; its number appears in the message.
    const auto unknown = static_cast<CurrencyType>(4);
    try {
        _persistence.GetCurrency(unknown);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The currency 4 not implemented.");
    }
    // The amount 1 is valid, so the error here can come only from the currency.
    EXPECT_THROW(_persistence.AddCurrency(1, unknown), std::runtime_error);
    EXPECT_THROW(_persistence.SetAmount(1, unknown), std::runtime_error);
    // The amount is tested first.
    EXPECT_THROW(_persistence.SubtractCurrency(0, unknown), TransactionException);
}

}  // namespace
}  // namespace qf
