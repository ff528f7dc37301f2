/*
 * Feeds completed transactions to the transaction tracking model and checks that they arrive as
 * analytics events, or as a log entry when the service throws. Initialize has to run first, since
 * the fake processor passes a transaction straight to its stream and keeps none for later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/analytics/tracking/TransactionTrackingModel.h"
#include "game/foundation/scopes/Disposer.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace qf {
namespace {

using analytics_testing::AnalyticsWorld;
using analytics_testing::Parameter;
using namespace economy_testing;
using ::testing::SizeIs;

// Takes no payment and grants no items: a processed transaction counts as completed at once.
class CompletedTransactions : public ITransactionProcessor {
  public:
    engine::rx::Observable<TransactionData> OnTransactionCompleted() const override { return completed; }
    void Process(const TransactionData& transactionData) override { completed->OnNext(transactionData); }
    engine::rx::ReadOnlyReactiveProperty<bool> CanProcessPayment(const TransactionData&,
                                                                 IDisposer&) override {
        return std::make_shared<engine::rx::ReactiveProperty<bool>>(true);
    }

    std::shared_ptr<engine::rx::Subject<TransactionData>> completed =
        std::make_shared<engine::rx::Subject<TransactionData>>();
};

TEST(TransactionTrackingTest, EveryCompletedTransactionIsOneEventAndOneItCannotDescribeIsLoggedNotThrown) {
    AnalyticsWorld world;
    auto processor = std::make_shared<CompletedTransactions>();
    auto disposer = std::make_shared<Disposer>();
    auto logger = std::make_shared<qf::testing::RecordingLogger>();
    TransactionTrackingModel model(processor, world.Make(), disposer, logger);
    model.Initialize();

    processor->Process(TransactionData::DailyRewardFreeCoin(Items({{kCoins, 20}})));
    std::vector<ItemDto> ten(10, ItemDto(kCoins, 1));
    // Ten payouts are one more than the nine slots, so the analytics service throws. The model has
    // to catch that, or the error would pass through OnNext into the code that processes the
    // transaction.
    EXPECT_NO_THROW(processor->Process(TransactionData::Igp(Items({{kCoins, 1}}), Items(ten))));
    // Sent after the failure to show that the subscription survives it.
    processor->Process(TransactionData::RewardedAd(AdPlacement::AdLivesRefill, Items({{kLife, 1}})));

    ASSERT_THAT(world.Events(), SizeIs(2));
    EXPECT_EQ(Parameter(world.Events()[0], "source")["value"], "DailyRewardFreeCoin");
    EXPECT_EQ(Parameter(world.Events()[1], "source")["value"], "RewardedAd");
    ASSERT_THAT(logger->Messages(LogKind::Exception), SizeIs(1));
    EXPECT_EQ(logger->Tag(), "TransactionTracking");

    disposer->Dispose();
    // The processor still sends, so a count that stays at 2 shows that disposal ended the
    // tracking.
    processor->Process(TransactionData::DailyRewardFreeCoin(Items({{kCoins, 20}})));
    EXPECT_THAT(world.Events(), SizeIs(2));
}

}  // namespace
}  // namespace qf
