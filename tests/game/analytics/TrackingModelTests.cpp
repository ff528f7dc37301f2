#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/analytics/tracking/MainScreenAdsTrackingModel.h"
#include "game/analytics/tracking/TransactionTrackingModel.h"
#include "game/foundation/scopes/Disposer.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace qf {
namespace {

using analytics_testing::AnalyticsWorld;
using analytics_testing::Parameter;
using namespace economy_testing;
using ::testing::SizeIs;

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
    EXPECT_NO_THROW(processor->Process(TransactionData::Igp(Items({{kCoins, 1}}), Items(ten))));
    processor->Process(TransactionData::RewardedAd(AdPlacement::AdLivesRefill, Items({{kLife, 1}})));

    ASSERT_THAT(world.Events(), SizeIs(2));
    EXPECT_EQ(Parameter(world.Events()[0], "source")["value"], "DailyRewardFreeCoin");
    EXPECT_EQ(Parameter(world.Events()[1], "source")["value"], "RewardedAd");
    ASSERT_THAT(logger->Messages(LogKind::Exception), SizeIs(1));
    EXPECT_EQ(logger->Tag(), "TransactionTracking");

    disposer->Dispose();
    processor->Process(TransactionData::DailyRewardFreeCoin(Items({{kCoins, 20}})));
    EXPECT_THAT(world.Events(), SizeIs(2));
}

class WatchedAds : public IAdService {
  public:
    engine::rx::Observable<std::pair<AdPlacement, AdType>> OnAdWatchSuccess() const override {
        return watched;
    }
    engine::rx::ReadOnlyReactiveProperty<VideoAdState> RewardedAdState() const override { return state; }
    engine::rx::ReadOnlyReactiveProperty<bool> IsRewardedAdAvailable() const override { return available; }
    engine::rx::ReadOnlyReactiveProperty<VideoAdState> InterstitialState() const override { return state; }
    engine::rx::ReadOnlyReactiveProperty<bool> IsInterstitialAvailable() const override { return available; }
    engine::task::Task<AdResult> PlayRewardedAd(AdPlacement) override { co_return AdResult::Failed; }
    engine::task::Task<AdResult> PlayInterstitial(AdPlacement) override { co_return AdResult::Failed; }

    std::shared_ptr<engine::rx::Subject<std::pair<AdPlacement, AdType>>> watched =
        std::make_shared<engine::rx::Subject<std::pair<AdPlacement, AdType>>>();
    std::shared_ptr<engine::rx::ReactiveProperty<VideoAdState>> state =
        std::make_shared<engine::rx::ReactiveProperty<VideoAdState>>(VideoAdState{});
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> available =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
};

class RevenueReporter : public IAdRevenueReporter {
  public:
    engine::rx::Observable<AdRevenueDto> OnAdRevenuePaid() const override { return paid; }
    std::shared_ptr<engine::rx::Subject<AdRevenueDto>> paid =
        std::make_shared<engine::rx::Subject<AdRevenueDto>>();
};

// An analytics service whose outlet fails, as a broken backend would.
class FailingAnalytics : public IAnalyticsService {
  public:
    void TrackSessionStart() override {}
    void TrackAdWatched(AdPlacement, AdType) override { throw std::runtime_error("backend down"); }
    void TrackAdRevenue(const AdRevenueDto&) override { throw std::runtime_error("attribution down"); }
    void TrackTransaction(const TransactionData&) override {}
    void StartUpLoadingTime(float) override {}
    void TrackUiPopupInteraction(const std::string&, UiInteractionType) override {}
};

TEST(MainScreenAdsTrackingTest, WatchesAndRevenueOfEveryUnitAreTrackedUntilTheMainScreenEnds) {
    AnalyticsWorld world;
    auto ads = std::make_shared<WatchedAds>();
    auto rewarded = std::make_shared<RevenueReporter>();
    auto interstitial = std::make_shared<RevenueReporter>();
    auto mainScreen = std::make_shared<Disposer>();
    MainScreenAdsTrackingModel model(ads, {rewarded, interstitial}, world.Make(), mainScreen,
                                     std::make_shared<qf::testing::RecordingLogger>());
    model.Initialize();

    ads->watched->OnNext({AdPlacement::AdLivesRefill, AdType::RewardedAd});
    rewarded->paid->OnNext({0.02, "AppLovin", "rewarded-unit", "AdLivesRefill"});
    interstitial->paid->OnNext({0.01, "AppLovin", "interstitial-unit", "LevelStartInterstitial"});

    ASSERT_THAT(world.Events(), SizeIs(1));
    EXPECT_EQ(world.Events()[0]["event"], "ad_watched");
    ASSERT_THAT(world.AttributionEvents(), SizeIs(1));
    EXPECT_EQ(world.AttributionEvents()[0].Args["token"], "wm3kd7");
    const auto revenue = world.attribution->Calls().EntriesOf("TrackAdRevenue");
    ASSERT_THAT(revenue, SizeIs(2));
    EXPECT_EQ(revenue[0].Args["adUnit"], "rewarded-unit");
    EXPECT_EQ(revenue[1].Args["adUnit"], "interstitial-unit");

    // The gameplay scene replaces the main screen: nothing watched there is tracked.
    mainScreen->Dispose();
    ads->watched->OnNext({AdPlacement::AdLivesRefill, AdType::RewardedAd});
    rewarded->paid->OnNext({0.02, "AppLovin", "rewarded-unit", "AdLivesRefill"});
    EXPECT_THAT(world.Events(), SizeIs(1));
    EXPECT_THAT(world.attribution->Calls().EntriesOf("TrackAdRevenue"), SizeIs(2));
}

TEST(MainScreenAdsTrackingTest, AFailingReportIsLoggedAndTheAdGoesOn) {
    auto ads = std::make_shared<WatchedAds>();
    auto rewarded = std::make_shared<RevenueReporter>();
    auto logger = std::make_shared<qf::testing::RecordingLogger>();
    auto mainScreen = std::make_shared<Disposer>();
    MainScreenAdsTrackingModel model(ads, {rewarded}, std::make_shared<FailingAnalytics>(), mainScreen,
                                     logger);
    model.Initialize();

    EXPECT_NO_THROW(ads->watched->OnNext({AdPlacement::AdLivesRefill, AdType::RewardedAd}));
    EXPECT_NO_THROW(rewarded->paid->OnNext({0.02, "AppLovin", "rewarded-unit", "AdLivesRefill"}));
    EXPECT_THAT(logger->Messages(LogKind::Exception), SizeIs(2));
    mainScreen->Dispose();
}

}  // namespace
}  // namespace qf
