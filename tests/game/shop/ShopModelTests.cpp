/*
 * Checks the shop's models without a screen or a store: the timed offer, the daily rewards, the
 * catalogue lookups and the purchase of packages with coins. EnergyWorld supplies the clock,
 * currencies, transactions, logger and disposer, and the fixtures add a savegame record that the
 * persistence classes read and write. The time-dependent tests run under Berlin's zone rules,
 * because a day there ends at local midnight or can be 23 hours long. A test prepares the record,
 * builds the model over it, moves the clock, and then compares the model's properties with what
 * was written to the record.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/GameObject.h"
#include "engine/time/LocalTimeZone.h"
#include "game/shop/daily/ShopDailyRewards.h"
#include "game/shop/energy/IgpModels.h"
#include "game/shop/packages/PackageModels.h"
#include "game/shop/panels/ShopItemPresenters.h"
#include "game/shop/persistence/IapPersistence.h"
#include "game/shop/persistence/ProgressionOfferPersistence.h"
#include "game/ui/formatting/InlineSprites.h"
#include "game/ui/panels/IPanelManagementService.h"
#include "tests/game/economy/EnergyWorld.h"

namespace qf {
namespace {

using namespace economy_testing;
using engine::time::ScopedLocalTimeZone;

// Counts the panels asked for; nothing opens.
class RecordingPanels : public IPanelManagementService {
  public:
    // Only the request is noted, so a test can count pop-ups by the size of Opened.
    void Open(std::type_index viewType) override { Opened.push_back(viewType); }
    void Close(std::type_index) override {}
    void OpenAndReturn(std::type_index) override {}
    void Register(IPanelPresenter&, IDisposer&) override {}
    const PanelEvents& OnBeforeClose() const override { return _events; }
    const PanelEvents& OnBeforeOpen() const override { return _events; }
    const PanelEvents& OnClosed() const override { return _events; }
    const PanelEvents& OnOpened() const override { return _events; }
    engine::rx::ReadOnlyReactiveProperty<bool> AnyPanelsOpen() const override {
        return AlwaysFalseProperty();
    }
    void ClearPanelStack() override {}
    void CloseAllPanels() override {}
    void CloseAllPanelsAndOpen(std::type_index) override {}

    std::vector<std::type_index> Opened;

  private:
    // One subject serves all four events, and this class publishes nothing on it.
    PanelEvents _events = std::make_shared<engine::rx::Subject<std::type_index>>();
};

// Stands in for the store: it quotes one fixed price for any id and notes which purchases were
// started, but completes none of them.
class NoStore : public IStorePurchaseService {
  public:
    engine::rx::ReadOnlyReactiveProperty<std::string> PriceString(const std::string&) override {
        return engine::rx::ToReadOnly(_price);
    }
    void InitiatePurchase(const std::string& storeId) override { Started.push_back(storeId); }
    std::vector<std::string> Started;

  private:
    std::shared_ptr<engine::rx::ReactiveProperty<std::string>> _price =
        std::make_shared<engine::rx::ReactiveProperty<std::string>>("$4.99");
};

std::shared_ptr<IapCatalogue> OneOfferCatalogue() {
    IapDefinitionData::Fields offer;
    // This id is the key under which the tests find the offer in the savegame record, and the
    // store id below is what a started purchase must pass on.
    offer.Id = 8;
    offer.StoreId = "offer";
    offer.ProductType = IapProductType::NonConsumable;
    offer.IapType = IapType::ProgressionOffer;
    offer.Payouts = MakeItemList({{kCoins, 3000}});
    IapDefinitionData::Fields other;
    other.Id = 9;
    other.StoreId = "noads";
    other.IapType = IapType::PermanentMatchBarExtension;
    other.RemoveAds = true;
    return std::make_shared<IapCatalogue>(
        10, DefinitionList<CoinIapPackageDefinitionData>{}, DefinitionList<BundleOfferDefinitionData>{},
        DefinitionList<ProgressionOfferDefinitionData>{
            std::make_shared<ProgressionOfferDefinitionData>(offer, BundleOfferBannerType::BestValue, 10)},
        DefinitionList<IapDefinitionData>{std::make_shared<IapDefinitionData>(other)});
}

// Berlin: +01:00 in winter, +02:00 from 2024-03-31 02:00.
class ShopTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the tests built on this
        // fixture need no check of their own.
        if (!_zone.Applied()) GTEST_SKIP() << "no time-zone database";
    }

    // Reads the given time in whatever local zone is in force, so it relies on _zone being
    // applied. The offset follows the date: +01:00 early on 31 March, +02:00 in June.
    static DateTimeOffset Berlin(int month, int day, int hour, int minute = 0) {
        return DateTimeOffset::FromLocal(2024, month, day, hour, minute);
    }

    // Builds the model over the current record, so a test that wants an earlier start has to put
    // it there before calling this. SetupInternal then starts an offer that has no record or takes
    // up the recorded one.
    std::shared_ptr<ProgressionOfferModel> Offer(EnergyWorld& world) {
        auto catalogue = OneOfferCatalogue();
        auto iaps = std::make_shared<IapPersistence>(record, catalogue, world.clock,
                                                     std::make_shared<DeviceLocalTimeZone>());
        auto model = std::make_shared<ProgressionOfferModel>(
            catalogue->ProgressionOffers()[0], std::make_shared<IapOfferUnlockModel>(),
            std::make_shared<ProgressionOfferPersistence>(record, world.clock), world.clock,
            std::make_shared<CountdownTimerFactory>(world.clock), panels, world.logger, world.disposer, iaps,
            store);
        model->SetupInternal();
        return model;
    }

    // Not const on purpose of use: the offer test swaps in a fresh record for each of its cases.
    std::shared_ptr<IapSavegame> record = IapSavegame::Create();
    std::shared_ptr<RecordingPanels> panels = std::make_shared<RecordingPanels>();
    std::shared_ptr<NoStore> store = std::make_shared<NoStore>();
    ScopedLocalTimeZone _zone{"Europe/Berlin"};
};

TEST_F(ShopTimeTest, AProgressionOfferRunsOneCalendarDayFromItsStartAndNeverLonger) {
    struct Case {
        const char* name;
        double startedHoursAgo;  // none: no record
        bool hasRecord;
        bool enabled;
        double secondsLeft;
        ProgressionOfferState state;
    };
    // The seconds left are 86400 minus the time since the start: two hours in gives 86400 - 7200 =
    // 79200, and 25 hours gives 0. A start 24 hours in the future would give 172800, which is
    // capped at one day, so setting the clock back gains nothing.
    for (const Case& c :
         {Case{"first start", 0, false, true, 86400, ProgressionOfferState::InProgress},
          Case{"two hours in", 2, true, true, 79200, ProgressionOfferState::InProgress},
          Case{"a day and an hour later", 25, true, false, 0, ProgressionOfferState::Finished},
          Case{"clock set back a day", -24, true, true, 86400, ProgressionOfferState::InProgress}}) {
        SCOPED_TRACE(c.name);
        EnergyWorld world(Berlin(6, 1, 12));
        // Without a new record the offer state written by one case would be found by the next.
        record = IapSavegame::Create();
        if (c.hasRecord) {
            // The sign is turned round, so a negative number of hours puts the start in the
            // future, as it looks after the clock was set back.
            record->ProgressionOffers.insert_or_assign(
                8, ProgressionOfferSavegame{ProgressionOfferState::InProgress,
                                            world.clock->UtcNow().AddSeconds(-c.startedHoursAgo * 3600)});
        }
        auto offer = Offer(world);
        EXPECT_EQ(offer->Enabled()->Value(), c.enabled);
        EXPECT_EQ(offer->AvailableForPurchase()->Value(), c.enabled);
        EXPECT_NEAR(offer->SecondsLeft()->Value(), c.secondsLeft, 1.0);
        // The state is read from the record and not from the model, so an expired offer is seen to
        // be saved as finished.
        EXPECT_EQ(record->ProgressionOffers.find(8)->second.State, c.state);
        if (!c.hasRecord) {
            EXPECT_EQ(record->ProgressionOffers.find(8)->second.StartTime, world.clock->UtcNow());
        }
    }
}

TEST_F(ShopTimeTest, AFinishedOfferStartsAgainForAFullDayOnlyWhenTheCheatAsksAndAsksForItsPopUp) {
    EnergyWorld world(Berlin(6, 1, 12));
    auto offer = Offer(world);
    // Drops anything asked for during the first start, so the single request counted below comes
    // from StartOffer.
    panels->Opened.clear();
    // One second past the 86400 of the offer's day.
    world.clock->Advance(86401, 600);
    EXPECT_FALSE(offer->Enabled()->Value());
    EXPECT_EQ(record->ProgressionOffers.find(8)->second.State, ProgressionOfferState::Finished);

    offer->StartOffer();
    EXPECT_TRUE(offer->AvailableForPurchase()->Value());
    EXPECT_NEAR(offer->SecondsLeft()->Value(), 86400.0, 1.0);
    EXPECT_EQ(panels->Opened.size(), 1u);
    offer->InitiatePurchase();
    EXPECT_EQ(store->Started, std::vector<std::string>{"offer"});
}

class DailyRewardsTest : public ShopTimeTest {
  protected:
    // The world is started before the model is built on its parts. The persistence and the test
    // share one record, so each claim can be checked in it directly.
    void Start(EnergyWorld& world) {
        world.Start();
        iaps = std::make_shared<IapPersistence>(record, OneOfferCatalogue(), world.clock,
                                                std::make_shared<DeviceLocalTimeZone>());
        model = std::make_shared<ShopDailyRewardsModel>(
            TestCatalog(), iaps, std::make_shared<CountdownTimerFactory>(world.clock), world.clock,
            std::make_shared<DeviceLocalTimeZone>(), world.disposer, world.transactions,
            std::make_shared<IapOfferUnlockModel>(), world.logger);
        model->Initialize();
    }

    // Uses the presenter's static title function with the model's three current values, so the
    // wording is tested without a view.
    std::string Title() const {
        return ShopDailyRewardsPresenter::DailyRewardsTitle(model->CanCollect()->Value(),
                                                            model->CanCollectForAd()->Value(),
                                                            model->SecondsLeftToCooldownReset()->Value());
    }

    std::shared_ptr<IapPersistence> iaps;
    std::shared_ptr<ShopDailyRewardsModel> model;
};

TEST_F(DailyRewardsTest, BothClaimsOfTheDayTheResetAtLocalMidnightOnTheDayTheClocksGoForward) {
    // One hour before the clocks jump from 02:00 to 03:00, on a day that has only 23 hours.
    EnergyWorld world(Berlin(3, 31, 1));
    Start(world);
    EXPECT_TRUE(model->CanCollect()->Value());
    EXPECT_TRUE(model->NewNotificationVisible()->Value());
    EXPECT_EQ(Title(), "Daily Rewards");

    model->GiveFreeCoins();
    EXPECT_EQ(world.Coins(), 20);
    // The counter tells which claim is open: 0 for the free one, 1 for the one after an ad, 2 for
    // neither until the reset.
    EXPECT_EQ(record->DailyRewardsCollected, 1);
    // The claim is stored with the local offset at that moment, still +01:00, although the day
    // ends at +02:00.
    EXPECT_EQ(record->LastDailyRewardCollected.Offset(), engine::time::TimeSpan::FromHours(1));
    // 01:00 +01:00 to midnight +02:00 is 22 hours of real time.
    EXPECT_NEAR(model->SecondsLeftToCooldownReset()->Value(), 22 * 3600, 1.0);
    EXPECT_TRUE(model->CanCollectForAd()->Value());
    EXPECT_EQ(Title(), "Daily Bonus");
    // A second free claim on the same day pays nothing and logs an error, so the balance stays at
    // 20.
    model->GiveFreeCoins();
    EXPECT_EQ(world.Coins(), 20);
    EXPECT_EQ(world.logger->Errors(),
              std::vector<std::string>{"Tried to Grant DailyReward when not allowed"});

    model->GiveFreeAdCoins();
    EXPECT_EQ(world.Coins(), 40);
    EXPECT_EQ(record->DailyRewardsCollected, 2);
    EXPECT_FALSE(model->CanCollect()->Value());
    EXPECT_FALSE(model->CanCollectForAd()->Value());
    // Of the 22 hours to midnight, 21 and a half have passed, which leaves the 30 minutes shown in
    // the title.
    world.clock->Advance(21 * 3600 + 30 * 60, 60);
    EXPECT_EQ(Title(), "Daily Rewards in  " + InlineSprites::Watch() + "30m") << "minutes in the last hour";

    // Together with the step before, this is 22 hours and one second after the claim, just past
    // local midnight.
    world.clock->Advance(30 * 60 + 1, 60);
    EXPECT_EQ(record->DailyRewardsCollected, 0);
    EXPECT_TRUE(model->CanCollect()->Value());
    EXPECT_EQ(Title(), "Daily Rewards") << "the title follows the reset at once";
}

TEST_F(DailyRewardsTest, AnAdClaimThatEndsAfterTheResetIsPaidWithoutUsingUpTheNewDaysFreeClaim) {
    EnergyWorld world(Berlin(6, 1, 23));
    Start(world);
    model->GiveFreeCoins();
    // From 23:00 this leads to one second past midnight, so the counter is back at 0 before the
    // ad's reward arrives.
    world.clock->Advance(3601, 60);
    ASSERT_EQ(record->DailyRewardsCollected, 0);

    // Unlike a refused free claim, this one still pays its 20 coins after logging the error. It
    // leaves the counter at 0, so the free claim of the new day stays open and brings the total to
    // 60.
    model->GiveFreeAdCoins();
    EXPECT_EQ(world.Coins(), 40);
    EXPECT_EQ(world.logger->Errors(),
              std::vector<std::string>{"Tried to Grant DailyRewardAd while was not allowed."});
    EXPECT_EQ(record->DailyRewardsCollected, 0);
    EXPECT_TRUE(model->CanCollect()->Value());
    model->GiveFreeCoins();
    EXPECT_EQ(world.Coins(), 60);
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

using namespace economy_testing;

TEST(IapCatalogueTest, LookupsSpanAllFourListsAndGroupByTypeNotByList) {
    // The fields are filled in by position, so their order in the struct matters to the three
    // definitions here.
    IapDefinitionData::Fields coins{1,  "coins", IapProductType::Consumable, IapType::CoinPackage, false,
                                    "", nullptr};
    coins.Payouts = MakeItemList({{kCoins, 500}, {kLife, 1}});
    IapDefinitionData::Fields bundle{2,
                                     "bundle",
                                     IapProductType::NonConsumable,
                                     IapType::ProgressionOffer,
                                     true,
                                     "",
                                     MakeItemList({{kCoins, 1000}, {kLife, 2}, {kWindow30, 1}})};
    IapDefinitionData::Fields other{
        3,    "other", IapProductType::NonConsumable, IapType::PermanentMatchBarExtension,
        true, "",      MakeItemList({{kLife, 1}})};
    IapCatalogue catalogue(
        4, {std::make_shared<CoinIapPackageDefinitionData>(coins, true)},
        {std::make_shared<BundleOfferDefinitionData>(bundle, BundleOfferBannerType::None, 0)}, {},
        {std::make_shared<IapDefinitionData>(other)});
    EXPECT_EQ(catalogue.IapsById().size(), 3u);
    EXPECT_EQ(catalogue.IapsByStoreIdDictionary().at("bundle")->Id(), 2);
    EXPECT_EQ(catalogue.IapsByIapType().size(), 3u);
    // The bundle sits in the bundle list but carries the ProgressionOffer type, and it is found
    // under that type.
    EXPECT_EQ(catalogue.IapsByIapType().at(IapType::ProgressionOffer).front()->Id(), 2);

    // Only coins count as coins: lives and infinite-lives windows are other items.
    const auto items = TestCatalog();
    EXPECT_EQ(CoinPayout(*catalogue.IapsById().at(1), *items), 500);
    EXPECT_EQ(CoinPayout(*catalogue.IapsById().at(2), *items), 1000);
    // A product without coins gives no value, which a caller can tell apart from a payout of 0.
    EXPECT_EQ(CoinPayout(*catalogue.IapsById().at(3), *items), std::nullopt);

    // The twin has its own id but shares the store id "other". The store id is a lookup key, so
    // the catalogue refuses to be built with two products under it.
    IapDefinitionData::Fields twin = other;
    twin.Id = 7;
    EXPECT_THROW(
        IapCatalogue(8, {std::make_shared<CoinIapPackageDefinitionData>(coins, true)}, {}, {},
                     {std::make_shared<IapDefinitionData>(twin), std::make_shared<IapDefinitionData>(other)}),
        std::invalid_argument);
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

using namespace economy_testing;

TEST(IgpModelTest, ACoinPricedPackageIsBoughtOnlyWithTheCoinsForItInOneTransaction) {
    EnergyWorld world(DateTimeOffset::FromUnixTimeSeconds(1'717'236'000));
    world.Start();
    auto definition = std::make_shared<IgpDefinitionData>(
        "Infinite lives for 30 minutes", CurrencyItemDto(kCoins, 90), MakeItemList({{kWindow30, 1}}));
    auto model = std::make_shared<IgpModel>(world.disposer, definition, world.currencies, world.transactions,
                                            TestCatalog());
    model->Initialize();
    // One coin short of the price of 90, to test the limit from below.
    world.SetCoins(89);
    EXPECT_FALSE(model->CanBuy()->Value());
    // EXPECT_THROW checks only the type of the exception, so the inner block compares the message
    // and throws again. Without that second throw the outer check would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                model->Buy();
            } catch (const std::logic_error& error) {
                EXPECT_STREQ(error.what(), "Trying to buy without cash");
                throw;
            }
        },
        std::logic_error);
    // The refusal comes before any coins are taken.
    EXPECT_EQ(world.Coins(), 89);

    world.SetCoins(90);
    ASSERT_TRUE(model->CanBuy()->Value());
    int completed = 0;
    // Counts the completed transactions: taking the price and giving the item must arrive as one,
    // marked as a shop purchase.
    auto subscription =
        world.transactions->OnTransactionCompleted()->Subscribe([&](const TransactionData& transaction) {
            EXPECT_EQ(transaction.Source(), TransactionSource::ShopIgpPurchase);
            ++completed;
        });
    model->Buy();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.Coins(), 0);
    // The 30-minute window starts with the purchase. Asking for more than 29 minutes proves that
    // without depending on the exact second.
    EXPECT_GT(world.discounted->SecondsLeft()->Value(), 29 * 60);
    subscription->Dispose();
}

}  // namespace
}  // namespace qf
