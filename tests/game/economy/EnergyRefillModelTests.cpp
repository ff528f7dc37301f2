/*
 * Checks the daily limit on ad refills and the purchase of a refill with coins, both through the
 * facade of an EnergyWorld. The limit is tied to the local calendar day, so the fixture fixes the
 * zone to Berlin and builds its times from local dates. Most tests start from a record with a
 * number of refills done and the time of the last one, then let the clock run or ask for refills.
 * The world's settings allow three ad refills a day and price a coin refill at 120.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/LocalTimeZone.h"
#include "engine/time/TimeSpan.h"
#include "tests/game/economy/EnergyWorld.h"

namespace qf {
namespace {

using namespace economy_testing;
using engine::time::ScopedLocalTimeZone;
using engine::time::TimeSpan;

// Berlin: +01:00 in winter, +02:00 from 2024-03-31 02:00 to 2024-10-27 03:00.
class EnergyRefillModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a machine without zone data
        // reports a skip instead of wrong midnights.
        if (!_zone.Applied()) GTEST_SKIP() << "no time-zone database";
    }

    // FromLocal works in the current local zone, so the instants are right only while _zone is in
    // force. That holds in a test body, but not for a table built before the fixture exists.
    static DateTimeOffset Berlin(int month, int day, int hour, int minute = 0) {
        return DateTimeOffset::FromLocal(2024, month, day, hour, minute);
    }

    // Lives below the cap are in a step that started `now`.
    static std::shared_ptr<EnergySavegame> AdRefills(int performed, DateTimeOffset stampedLocal,
                                                     int lives = 5,
                                                     DateTimeOffset now = DateTimeOffset::MinValue) {
        // The defaults describe full lives, for which no refill step runs, so the early start date
        // has no effect. With fewer lives that date would count as a very long absence, and Start
        // would fill them before the test begins.
        auto record = EnergySavegame::Create(5);
        record->CurrentAmount = lives;
        record->RefillStartedUtc = now;
        record->AdRefillsPerformed = performed;
        record->AdRefillPerformedTimeLocal = stampedLocal;
        return record;
    }

    // As a member of the fixture it is built before SetUp and the test body, and it lasts until
    // the test ends.
    ScopedLocalTimeZone _zone{"Europe/Berlin"};
};

TEST_F(EnergyRefillModelTest, ANewSavegameMayRefillByAdAndCountsNothingDown) {
    EnergyWorld world(Berlin(6, 1, 9));
    world.Start();
    EXPECT_TRUE(world.facade->CanRefillWithAd()->Value());
    // With no ad refill done there is nothing to reset, so the countdown stays at 0 instead of
    // running to midnight.
    EXPECT_EQ(world.facade->SecondsLeftToAdRefillCooldownReset()->Value(), 0);
    EXPECT_EQ(world.facade->AdRefillsDoneToday()->Value(), 0);
}

struct CapCase {
    const char* name;
    DateTimeOffset stamped;
    DateTimeOffset now;
    double countdown;  // 0: reset at once
};

TEST_F(EnergyRefillModelTest, TheCountResetsAtTheLocalMidnightAfterTheLastAdRefill) {
    // The countdown runs from now and not from the stamp: at 18:00 six hours are left. On the
    // clock-change days, wall-clock arithmetic would be an hour off: 01:00 to midnight looks like
    // 23 hours in March but lasts 22.
    const std::vector<CapCase> cases{
        {"yesterday evening, this morning", Berlin(6, 1, 21), Berlin(6, 2, 8), 0},
        {"today 15:00, now 18:00", Berlin(6, 2, 15), Berlin(6, 2, 18), 6 * 3600},
        // The spring-forward night has 23 hours: from 01:00 to the next midnight is 22 real hours.
        {"the day the clocks go forward", Berlin(3, 31, 1), Berlin(3, 31, 1), 22 * 3600},
        // The fall-back day has 25 hours: from 00:30 to the next midnight 24.5 real hours.
        {"the day the clocks go back", Berlin(10, 27, 0, 30), Berlin(10, 27, 0, 30), 24.5 * 3600},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts at the limit of three, so CanRefillWithAd tells directly whether the
        // reset has happened.
        EnergyWorld world(c.now.ToUniversalTime(), AdRefills(3, c.stamped));
        world.Start();
        if (c.countdown == 0) {
            EXPECT_EQ(world.energyRecord->AdRefillsPerformed, 0);
            EXPECT_TRUE(world.facade->CanRefillWithAd()->Value());
            // The reset also moves the stamp to now. The offset is compared too, because the clock
            // was given UTC and the saved stamp has to carry Berlin's offset.
            EXPECT_EQ(world.energyRecord->AdRefillPerformedTimeLocal, c.now);
            EXPECT_EQ(world.energyRecord->AdRefillPerformedTimeLocal.Offset(), c.now.Offset());
            continue;
        }
        EXPECT_FALSE(world.facade->CanRefillWithAd()->Value());
        EXPECT_NEAR(world.facade->SecondsLeftToAdRefillCooldownReset()->Value(), c.countdown, 1e-3);
        // Stops one second short of midnight: for six hours that is 35 frames of 600 seconds and
        // one of 599. The count must hold until then and drop within the next second.
        world.clock->Advance(c.countdown - 1, 600);
        EXPECT_EQ(world.energyRecord->AdRefillsPerformed, 3);
        world.clock->Advance(1);
        EXPECT_EQ(world.energyRecord->AdRefillsPerformed, 0);
        EXPECT_TRUE(world.facade->CanRefillWithAd()->Value());
    }
}

TEST_F(EnergyRefillModelTest, ReachingTheCapDuringARunResetsAtTheNextMidnightToo) {
    // The step starts at the current time, so no timed life can arrive before the three ad
    // refills, and they alone explain 1 + 3 = 4.
    EnergyWorld world(Berlin(6, 2, 22).ToUniversalTime(), AdRefills(0, Berlin(6, 2, 9), 1, Berlin(6, 2, 22)));
    world.Start();
    for (int i = 0; i < 3; ++i) world.facade->GiveAdRewardRefill();
    EXPECT_EQ(world.Lives(), 4);  // one level's worth of lives each
    EXPECT_FALSE(world.facade->CanRefillWithAd()->Value());
    EXPECT_NEAR(world.facade->SecondsLeftToAdRefillCooldownReset()->Value(), 2 * 3600, 1e-3);
    world.clock->Advance(2 * 3600, 600);
    EXPECT_EQ(world.facade->AdRefillsDoneToday()->Value(), 0);
    EXPECT_TRUE(world.facade->CanRefillWithAd()->Value());
    EXPECT_TRUE(world.logger->Errors().empty());
}

TEST_F(EnergyRefillModelTest, AnAdRefillBeyondTheCapIsLoggedAndStillGranted) {
    EnergyWorld world(Berlin(6, 2, 18).ToUniversalTime(),
                      AdRefills(3, Berlin(6, 2, 15), 2, Berlin(6, 2, 18)));
    world.Start();
    std::vector<TransactionData> published;
    auto subscription = world.transactions->OnTransactionCompleted()->Subscribe(
        [&](const TransactionData& data) { published.push_back(data); });
    // Going over the limit only leaves an error in the log. The count rises to 4, the life is
    // granted, and the transaction is published with its ad placement.
    world.facade->GiveAdRewardRefill();
    EXPECT_EQ(world.logger->Errors(), std::vector<std::string>{"Performed AdRefill while was not allowed."});
    EXPECT_EQ(world.energyRecord->AdRefillsPerformed, 4);
    EXPECT_EQ(world.Lives(), 3);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].Placement(), AdPlacement::AdLivesRefill);
}

TEST_F(EnergyRefillModelTest, ACoinRefillNeedsTheCoinsAndLivesToFill) {
    EnergyWorld world(Berlin(6, 2, 18).ToUniversalTime(),
                      AdRefills(0, Berlin(6, 2, 17, 50), 1, Berlin(6, 2, 18)));
    world.Start();
    EXPECT_EQ(world.facade->RefillCost(), 120);
    // One coin short of the price. The purchase must be refused as a whole, with neither coins nor
    // lives touched.
    world.SetCoins(119);
    EXPECT_FALSE(world.facade->CanRefillWithCoins()->Value());
    world.facade->PurchaseRefillWithCoins();
    EXPECT_EQ(world.logger->Errors(),
              std::vector<std::string>{"Tried to PurchaseRefill without sufficient coins."});
    EXPECT_EQ(world.Lives(), 1);
    EXPECT_EQ(world.Coins(), 119);

    // Exactly the price is enough, and it fills all four missing lives at once.
    world.SetCoins(120);
    EXPECT_TRUE(world.facade->CanRefillWithCoins()->Value());
    world.facade->PurchaseRefillWithCoins();
    EXPECT_EQ(world.Lives(), 5);
    EXPECT_EQ(world.Coins(), 0);
    EXPECT_EQ(world.RefillSecondsLeft(), 0);

    world.SetCoins(500);
    EXPECT_FALSE(world.facade->CanRefillWithCoins()->Value());  // full lives
    // Drops the earlier message about missing coins, or the comparison below would find two
    // errors.
    world.logger->Clear();
    world.facade->PurchaseRefillWithCoins();
    EXPECT_EQ(world.logger->Errors(), std::vector<std::string>{"Tried to PurchaseRefill with full lives."});
    EXPECT_EQ(world.Coins(), 500);
}

}  // namespace
}  // namespace qf
