/*
 * Checks that a refused transaction changes nothing, that listeners hear of a completed one, and
 * that the data factories fill in the right fields. The fixture joins the real processors and
 * CurrenciesPersistence to the two in-memory models from the test support. A test calls Process
 * and then compares the coins, the lives, the windows granted, the log and _published, which the
 * fixture's own listener fills. Further tests cover failing listeners and the property that tells
 * whether a payment can be afforded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/economy/currencies/CurrenciesPersistence.h"
#include "game/economy/processors/ItemsProcessor.h"
#include "game/economy/processors/Processors.h"
#include "game/economy/transactions/TransactionException.h"
#include "game/economy/transactions/TransactionProcessor.h"
#include "game/foundation/scopes/Disposer.h"
#include "tests/game/economy/EconomyTestSupport.h"
#include "tests/support/RecordingLogger.h"

namespace qf {
namespace {

using namespace economy_testing;
using qf::testing::RecordingLogger;

// The real pipeline over a savegame record, a counting lives model and a recording window model.
class TransactionProcessorTest : public ::testing::Test {
  protected:
    // Runs after the member initialisers, so _processor is ready to be subscribed to. Each test
    // gets a new fixture, so _published holds only that test's transactions.
    TransactionProcessorTest() {
        _completed = _processor->OnTransactionCompleted()->Subscribe(
            [this](const TransactionData& data) { _published.push_back(data); });
    }

    int Coins() const { return _record->Currencies.at(CurrencyType::Coins); }

    // Members are initialised in the order written here, and each initialiser uses only members
    // above it. Moving _items before _currencies, for instance, would read a pointer that has not
    // been constructed yet.
    std::shared_ptr<CurrenciesSavegame> _record = CurrenciesSavegame::Create();
    std::shared_ptr<RecordingLogger> _logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<CurrenciesPersistence> _currencies =
        std::make_shared<CurrenciesPersistence>(_record, _logger);
    // Two lives leave room for a grant below the cap of 5 and run out under a charge of three.
    std::shared_ptr<CountingEnergyModel> _energy = std::make_shared<CountingEnergyModel>(2);
    std::shared_ptr<RecordingDiscountedEnergyModel> _windows =
        std::make_shared<RecordingDiscountedEnergyModel>();
    std::shared_ptr<ItemsProcessor> _items = std::make_shared<ItemsProcessor>(
        std::vector<std::shared_ptr<IProcessor>>{std::make_shared<CurrenciesProcessor>(_currencies),
                                                 std::make_shared<DiscountedEnergyProcessor>(_windows),
                                                 std::make_shared<EnergyProcessor>(_energy)},
        TestCatalog(), _logger);
    std::shared_ptr<TransactionProcessor> _processor =
        std::make_shared<TransactionProcessor>(_items, _logger);
    std::vector<TransactionData> _published;
    engine::rx::DisposablePtr _completed;
};

TEST_F(TransactionProcessorTest, GrantsThenChargesThenPublishesTheTransaction) {
    _currencies->SetAmount(10, CurrencyType::Coins);
    // Starts at a value this transaction does not produce, so a listener that is never called
    // fails the check below.
    int coinsHeardByListener = -1;
    auto listener = _processor->OnTransactionCompleted()->Subscribe(
        [&](const TransactionData&) { coinsHeardByListener = Coins(); });
    // 10 coins less 30 give -20, and 2 lives plus 2 give 4. The listener has to see -20 as well,
    // which shows that publishing comes after the charge.
    _processor->Process(TransactionData::Igp(ItemDto(kCoins, 30), Items({{kLife, 2}, {kWindow30, 2}})));
    EXPECT_EQ(Coins(), -20);  // no affordability test of its own
    EXPECT_EQ(coinsHeardByListener, -20);
    EXPECT_EQ(_energy->CurrentAmount()->Value(), 4);
    EXPECT_EQ(_windows->Granted, std::vector<long long>{1800});  // one window, whatever the amount
    ASSERT_EQ(_published.size(), 1u);
    EXPECT_EQ(_published[0].Source(), TransactionSource::ShopIgpPurchase);
    EXPECT_EQ(_published[0].Payment()->size(), 1u);
    EXPECT_TRUE(_logger->Entries().empty());
}

TEST_F(TransactionProcessorTest, OneSidedTransactionsArePublishedToo) {
    // A free reward has an empty payment and a revive an empty payout: 0 + 50 - 20 = 30. An empty
    // side is no error and does not stop the publishing.
    _processor->Process(TransactionData::DailyRewardFreeCoin(Items({{kCoins, 50}})));
    EXPECT_EQ(Coins(), 50);
    _processor->Process(TransactionData::Revive(Items({{kCoins, 20}})));
    EXPECT_EQ(Coins(), 30);
    EXPECT_EQ(_published.size(), 2u);
}

TEST_F(TransactionProcessorTest, LivesChargedBeyondTheBalanceStopAtZero) {
    // EnergyProcessor has to call RemoveEnergy once per life: the counting model takes one each
    // time, so three calls lead from 2 to 0 and leave one refusal. A single call for all three
    // would leave one life.
    _processor->Process(TransactionData::PowerUpForCoins(Items({{kLife, 3}}), TransactionData::EmptyList()));
    EXPECT_EQ(_energy->CurrentAmount()->Value(), 0);
    EXPECT_EQ(_energy->Refused, 1);
}

struct BadTransactionCase {
    const char* name;
    std::vector<ItemDto> payment;
    std::vector<ItemDto> payout;
    const char* message;
};

TEST_F(TransactionProcessorTest, ABadTransactionChangesNothingAndPublishesNothing) {
    // Each case combines a faulty entry with at least one good one, so applying entries before all
    // are checked would show in the balances. In the first case, a life granted ahead of id 99
    // would make 3. Charging -5 coins would raise the balance to 105 if it were simply subtracted.
    const std::vector<BadTransactionCase> cases{
        {"unknown payout id after a good one",
         {{kCoins, 5}},
         {{kLife, 1}, {kUnknownId, 1}},
         "Item not found :99"},
        {"unknown payment id", {{kUnknownId, 1}}, {{kCoins, 5}}, "Item not found :99"},
        {"zero coins granted", {}, {{kLife, 1}, {kCoins, 0}}, "Amount has to be greater than zero."},
        {"negative coins charged", {{kCoins, -5}}, {{kLife, 1}}, "Amount has to be greater than zero."},
        {"zero lives granted", {}, {{kCoins, 5}, {kLife, 0}}, "Amount has to be greater than zero."},
        {"a window as payment",
         {{kWindow30, 1}},
         {{kCoins, 5}},
         "Discounted Energy can't be used as a payment."},
        {"a zero window", {}, {{kCoins, 5}, {kWindow120, 0}}, "Amount has to be greater than zero."},
    };
    // Set once, before the loop: each case relies on the one before it having left 100 coins and 2
    // lives.
    _currencies->SetAmount(100, CurrencyType::Coins);
    for (const BadTransactionCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            _processor->Process(TransactionData::Igp(Items(c.payment), Items(c.payout)));
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            // The cases throw different exception types, so their common base is caught and the
            // message tells the errors apart.
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(Coins(), 100);
        EXPECT_EQ(_energy->CurrentAmount()->Value(), 2);
        EXPECT_TRUE(_windows->Granted.empty());
        EXPECT_TRUE(_published.empty());
    }
}

TEST_F(TransactionProcessorTest, AnItemTypeWithoutProcessorRefusesTheWholeTransaction) {
    // A second pipeline over the same coins and log, without a processor for lives. The payment in
    // coins could be made, but the payout names a life, so nothing may be charged.
    auto coinsOnly = std::make_shared<ItemsProcessor>(
        std::vector<std::shared_ptr<IProcessor>>{std::make_shared<CurrenciesProcessor>(_currencies)},
        TestCatalog(), _logger);
    TransactionProcessor processor(coinsOnly, _logger);
    _currencies->SetAmount(100, CurrencyType::Coins);
    EXPECT_THROW(processor.Process(TransactionData::EnergyRefill(Items({{kCoins, 10}}), Items({{kLife, 5}}))),
                 TransactionException);
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(_logger->Errors(), std::vector<std::string>{"No processor for type(s)"});
    // The logged message is fixed text; the name of the type that lacks a processor is in the
    // description.
    EXPECT_EQ(_logger->Entries()[0].Description, "Energy\n");
}

TEST_F(TransactionProcessorTest, AThrowingListenerStopsNeitherProcessNorTheOtherListeners) {
    // Subscribed after the fixture's listener and before `later`, so listeners on both sides of
    // the failing one are covered. Its exception must end as one log entry and not reach the
    // caller of Process.
    auto throwing = _processor->OnTransactionCompleted()->Subscribe(
        [](const TransactionData&) { throw std::runtime_error("listener broke"); });
    int after = 0;
    auto later = _processor->OnTransactionCompleted()->Subscribe([&](const TransactionData&) { ++after; });
    EXPECT_NO_THROW(
        _processor->Process(TransactionData::RewardedAd(AdPlacement::AdLivesRefill, Items({{kLife, 1}}))));
    EXPECT_EQ(_published.size(), 1u);
    EXPECT_EQ(after, 1);
    ASSERT_EQ(_logger->Entries().size(), 1u);
    EXPECT_EQ(_logger->Entries()[0].Message, "listener broke");
}

TEST_F(TransactionProcessorTest, AffordabilityFollowsTheBalance) {
    Disposer scope;
    _currencies->SetAmount(99, CurrencyType::Coins);
    auto refill = TransactionData::EnergyRefill(Items({{kCoins, 100}}), Items({{kLife, 1}}));
    // The property follows the balance without being asked for again: 99 coins do not cover a
    // price of 100, exactly 100 do, and 40 do not.
    auto canPay = _processor->CanProcessPayment(refill, scope);
    EXPECT_FALSE(canPay->Value());
    _currencies->SetAmount(100, CurrencyType::Coins);
    EXPECT_TRUE(canPay->Value());
    _currencies->SetAmount(40, CurrencyType::Coins);
    EXPECT_FALSE(canPay->Value());
    // A reward without payment has nothing to afford, so the answer is true at once.
    EXPECT_TRUE(
        _processor->CanProcessPayment(TransactionData::DailyRewardFreeCoin(Items({{kCoins, 1}})), scope)
            ->Value());
    // A window cannot serve as payment at all, which is reported by throwing and not by a false
    // value.
    EXPECT_THROW(_processor->CanProcessPayment(TransactionData::Igp(ItemDto(kWindow30, 1), Items({})), scope),
                 std::logic_error);
    scope.Dispose();
    // 200 coins would cover the price, so a value that stays false shows that disposing the scope
    // cut the property off from the balance.
    _currencies->SetAmount(200, CurrencyType::Coins);
    EXPECT_FALSE(canPay->Value());  // ended with its scope
}

// The two sizes count list entries: 2 where `two` is passed, 1 for the single-item form of Igp,
// and 0 for a side the factory does not take as items.
struct FactoryCase {
    const char* name;
    TransactionData data;
    TransactionSource source;
    std::size_t payment;
    std::size_t payout;
    bool placement;
};

TEST(TransactionDataTest, FactoriesFillSourceSidesAndPlacement) {
    const ItemList two = Items({{kCoins, 1}, {kLife, 1}});
    const std::vector<FactoryCase> cases{
        {"iap", TransactionData::Iap(nullptr, two), TransactionSource::IapPurchase, 0, 2, false},
        {"rewarded", TransactionData::RewardedAd(AdPlacement::AdLivesRefill, two),
         TransactionSource::RewardedAd, 0, 2, true},
        {"chest", TransactionData::ChallengesChestReward(two, TransactionSource::DailyChallengeReward),
         TransactionSource::DailyChallengeReward, 0, 2, false},
        {"igp list", TransactionData::Igp(two, two), TransactionSource::ShopIgpPurchase, 2, 2, false},
        {"igp item", TransactionData::Igp(ItemDto(kCoins, 5), two), TransactionSource::ShopIgpPurchase, 1, 2,
         false},
        {"power-up", TransactionData::PowerUpForCoins(two, two), TransactionSource::PowerUpForCoins, 2, 2,
         false},
        {"revive", TransactionData::Revive(two), TransactionSource::Revive, 2, 0, false},
        {"refill", TransactionData::EnergyRefill(two, two), TransactionSource::EnergyRefill, 2, 2, false},
        {"decoration", TransactionData::AreaDecorationCompleteReward(two),
         TransactionSource::AreaDecorationComplete, 0, 2, false},
        {"free coins", TransactionData::DailyRewardFreeCoin(two), TransactionSource::DailyRewardFreeCoin, 0,
         2, false},
    };
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.data.Source(), c.source);
        EXPECT_EQ(c.data.Payment()->size(), c.payment);
        EXPECT_EQ(c.data.Payout()->size(), c.payout);
        EXPECT_EQ(c.data.Placement().has_value(), c.placement);
        // A side without items is the one shared empty list and not null, so its size can be read
        // without a check.
        if (c.payment == 0) {
            EXPECT_EQ(c.data.Payment(), TransactionData::EmptyList());
        }
        if (c.payout == 0) {
            EXPECT_EQ(c.data.Payout(), TransactionData::EmptyList());
        } else {
            EXPECT_EQ(c.data.Payout(), two);  // the very list, not a copy
        }
    }
    // The table notes only whether there is a placement; its value is checked here.
    EXPECT_EQ(TransactionData::RewardedAd(AdPlacement::AdLivesRefill, two).Placement(),
              AdPlacement::AdLivesRefill);
    EXPECT_EQ(ToString(TransactionSource::DailyRewardFreeCoin), "DailyRewardFreeCoin");
}

}  // namespace
}  // namespace qf
