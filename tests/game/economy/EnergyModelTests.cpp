/*
 * Checks how lives refill, are spent and are granted, and how discounted-energy windows run, using
 * the real models wired up by EnergyWorld. A test prepares a savegame record, builds a world at
 * the fixed time kNow, calls Start, and then moves the clock or calls a model. Results are read
 * from the saved record, the countdowns and the HUD's delayed amount. The expected numbers rest on
 * the world's settings: a cap of 5 lives and a 30-minute refill step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time/TimeSpan.h"
#include "game/economy/transactions/TransactionException.h"
#include "tests/game/economy/EnergyWorld.h"

namespace qf {
namespace {

using namespace economy_testing;
using engine::time::TimeSpan;

const DateTimeOffset kNow(2024, 3, 5, 14, 0, 0, TimeSpan::Zero);

// The 5 passed to Create matches MaxEnergy in TestEnergyFields. The world shares this record, so a
// test can set further fields before Start and read results from it afterwards.
std::shared_ptr<EnergySavegame> Record(int lives, DateTimeOffset refillStarted) {
    auto record = EnergySavegame::Create(5);
    record->CurrentAmount = lives;
    record->RefillStartedUtc = refillStarted;
    return record;
}

// The saved start moves forward by whole 30-minute steps and the remainder is kept: 95 minutes ago
// becomes 5 minutes ago after three steps. That leaves 25 minutes on the countdown, or 0 when the
// lives are full.
struct OfflineCase {
    const char* name;
    int lives;
    int perStep;
    double startMinutesAgo;  // negative: in the future
    int expectedLives;
    // A negative value skips the check of the saved start, unlike in startMinutesAgo.
    double expectedStartMinutesAgo;
    double expectedCountdown;
};

TEST(EnergyModelTest, TheStartGrantsTheStepsThatPassedWhileTheGameWasClosed) {
    // With two lives per step, 35 minutes hold one step, so 1 + 2 = 3; 65 minutes hold two, so 2 +
    // 4 is cut to 5. At 29.99 minutes nothing is granted and 0.6 seconds remain. A start ten
    // minutes ahead is pulled back to now, or the countdown would show 40 minutes instead of 30.
    const std::vector<OfflineCase> cases{
        {"three steps capped", 3, 1, 95, 5, 5, 0},
        {"two lives filled exactly", 2, 1, 95, 5, 5, 0},
        {"one life three steps", 1, 1, 95, 4, 5, 25 * 60},
        {"two steps of a 65-minute absence", 2, 1, 65, 4, 5, 25 * 60},
        {"two lives per step", 1, 2, 35, 3, 5, 25 * 60},
        {"two lives per step capped", 2, 2, 65, 5, 5, 0},
        {"no whole step yet", 4, 1, 29.99, 4, 29.99, 0.01 * 60},
        {"a start in the future counts from now", 2, 1, -10, 2, 0, 30 * 60},
        {"a start in year 1 neither overflows nor overshoots", 0, 1, 1e12, 5, -1, 0},
    };
    for (const OfflineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 1e12 minutes is further back than a date can go, so that case takes the earliest
        // DateTimeOffset instead of subtracting from kNow.
        const DateTimeOffset start =
            c.startMinutesAgo > 1e11 ? DateTimeOffset::MinValue : kNow.AddMinutes(-c.startMinutesAgo);
        EnergyWorld world(kNow, Record(c.lives, start), c.perStep);
        world.Start();
        EXPECT_EQ(world.Lives(), c.expectedLives);
        if (c.expectedStartMinutesAgo >= 0) {
            EXPECT_NEAR((kNow - world.energyRecord->RefillStartedUtc).TotalSeconds(),
                        c.expectedStartMinutesAgo * 60, 1e-3);
        }
        EXPECT_NEAR(world.RefillSecondsLeft(), c.expectedCountdown, 1e-3);
        EXPECT_EQ(world.hud->DelayedAmount()->Value(), c.expectedLives);  // caught up at once
    }
}

TEST(EnergyModelTest, AStepEndingDuringTheRunGrantsALifeAndTheNextStepFollows) {
    EnergyWorld world(kNow, Record(3, kNow));
    world.Start();
    EXPECT_NEAR(world.RefillSecondsLeft(), 1800, 1e-6);
    // Sixty frames of 30 seconds make up one step exactly. The saved start then moves to the
    // moment the step ended, and the next 1800 seconds count from there.
    world.clock->Advance(1800, 30);
    EXPECT_EQ(world.Lives(), 4);
    EXPECT_EQ(world.energyRecord->RefillStartedUtc, kNow.AddMinutes(30));
    EXPECT_NEAR(world.RefillSecondsLeft(), 1800, 1e-3);
    world.clock->Advance(1800, 30);
    EXPECT_EQ(world.Lives(), 5);
    EXPECT_EQ(world.RefillSecondsLeft(), 0);
    EXPECT_EQ(world.hud->DelayedAmount()->Value(), 5);
}

TEST(EnergyModelTest, SpendingLivesStartsTheStepAtTheFirstOneAndStopsAtZero) {
    EnergyWorld world(kNow);
    world.Start();
    EXPECT_EQ(world.RefillSecondsLeft(), 0);  // a new game is full
    // The idle minute shows that the step begins with the first spend: the saved start must be
    // kNow plus one minute, not kNow.
    world.clock->Advance(60);
    world.energy->RemoveEnergy(1);
    EXPECT_EQ(world.energyRecord->RefillStartedUtc, kNow.AddMinutes(1));
    EXPECT_NEAR(world.RefillSecondsLeft(), 1800, 1e-6);
    world.clock->Advance(600, 10);
    world.energy->RemoveEnergy(1);
    world.energy->RemoveEnergy(1);
    EXPECT_EQ(world.Lives(), 2);
    EXPECT_NEAR(world.RefillSecondsLeft(), 1200, 1e-3);  // the running step goes on
    // Three lives are missing: 1200 seconds finish the running step and two full steps follow,
    // 4800 in all.
    EXPECT_NEAR(world.energy->GetSecondsLeftToFullRefill(), 1200 + 2 * 1800, 1);
    world.energy->RemoveEnergy(1);
    world.energy->RemoveEnergy(1);
    // The sixth removal from five lives is refused and logged, and the balance stays at 0.
    world.energy->RemoveEnergy(1);
    EXPECT_EQ(world.Lives(), 0);
    EXPECT_EQ(world.logger->Errors(),
              std::vector<std::string>{"Trying to deduct lives when no more available"});
    EXPECT_EQ(world.hud->Updates, 6);
}

TEST(EnergyModelTest, TimeToFullCountsStepsOfTheirOwnSize) {
    EnergyWorld world(kNow, Record(2, kNow.AddMinutes(-20)), 2);
    world.Start();
    // Three lives missing: the running step brings two, one more step the last.
    EXPECT_NEAR(world.energy->GetSecondsLeftToFullRefill(), 600 + 1800, 1);
}

TEST(EnergyModelTest, GrantsAreGuardedLikeCoinsAndCapped) {
    EnergyWorld world(kNow, Record(3, kNow));
    world.Start();
    for (int amount : {0, -2}) {
        try {
            world.energy->AddEnergy(amount, false);
            // Reached only if AddEnergy did not throw; ADD_FAILURE records that and lets the loop
            // go on to the next amount.
            ADD_FAILURE() << amount;
        } catch (const TransactionException& error) {
            EXPECT_STREQ(error.what(), "Amount has to be greater than zero.");
        }
    }
    // The saved lives go to 4 here while the delayed amount stays at 3: the two may differ until
    // the HUD model's Update runs.
    world.energy->AddEnergy(1, false);
    EXPECT_EQ(world.hud->DelayedAmount()->Value(), 3);  // not caught up for a transaction's grant
    world.energy->AddEnergy(2'000'000'000, false);
    EXPECT_EQ(world.Lives(), 5);
    EXPECT_EQ(world.RefillSecondsLeft(), 0);
}

TEST(EnergyModelTest, CheatsEmptyTheLivesOrBringTheNextLifeToFiveSeconds) {
    EnergyWorld world(kNow, Record(3, kNow));
    world.Start();
    world.energy->FiveSecondsToRefill();
    EXPECT_EQ(world.Lives(), 4);  // five seconds overdue: granted at once
    world.energy->RemovedAllLife();
    EXPECT_EQ(world.Lives(), 0);
    EXPECT_EQ(world.hud->DelayedAmount()->Value(), 0);
    // The clock has not moved since Start, so a full 1800 seconds means that emptying the lives
    // begins a new step.
    EXPECT_NEAR(world.RefillSecondsLeft(), 1800, 1e-6);
}

TEST(DiscountedEnergyTest, AWindowFillsLivesAndExtendsTheRunningOne) {
    auto record = Record(2, kNow);
    record->DiscountedEnergyFinishUtc = kNow.AddMinutes(10);
    EnergyWorld world(kNow, record);
    world.Start();
    EXPECT_TRUE(world.discounted->IsActive()->Value());
    // The discounted level payment in the world's settings is two lives, the normal one a single
    // life, so this number tells which of them is in use.
    EXPECT_EQ(world.energy->LevelEnergyCost(), 2);
    // The grant passes through the whole pipeline, from the catalogue's 30-minute window to the
    // model. It is added to the 10 minutes left, which makes 40.
    world.transactions->Process(
        TransactionData::RewardedAd(AdPlacement::AdLivesRefill, Items({{kWindow30, 1}})));
    EXPECT_EQ(world.Lives(), 5);
    EXPECT_EQ(world.hud->DelayedAmount()->Value(), 5);
    EXPECT_EQ(world.RefillSecondsLeft(), 0);  // the step stops with full lives
    EXPECT_NEAR(world.discounted->SecondsLeft()->Value(), 40 * 60, 1e-6);
    EXPECT_EQ(world.persistence->DiscountedEnergyFinishUtc(), kNow.AddMinutes(40));
    world.clock->Advance(40 * 60, 60);
    EXPECT_FALSE(world.discounted->IsActive()->Value());
    EXPECT_EQ(world.energy->LevelEnergyCost(), 1);
    world.clock->Advance(300, 60);
    // The old window ended five minutes ago, so the new one must count from now: it ends at kNow
    // plus 75 minutes, where extending the old end would give 70.
    world.discounted->AddSeconds(1800);
    EXPECT_EQ(world.persistence->DiscountedEnergyFinishUtc(), world.clock->UtcNow().AddMinutes(30));
}

TEST(DiscountedEnergyTest, ASavedWindowIsActiveOnlyWhileTimeIsLeft) {
    // Exactly 0.0 minutes is the boundary and counts as inactive. An end three minutes in the past
    // gives 0 seconds, not -180.
    for (double minutesLeft : {5.0, 0.0, -3.0}) {
        SCOPED_TRACE(minutesLeft);
        auto record = Record(5, kNow);
        record->DiscountedEnergyFinishUtc = kNow.AddMinutes(minutesLeft);
        EnergyWorld world(kNow, record);
        world.Start();
        EXPECT_EQ(world.facade->DiscountedEnergyActive()->Value(), minutesLeft > 0);
        EXPECT_NEAR(world.facade->DiscountedEnergySecondsLeft()->Value(),
                    minutesLeft > 0 ? minutesLeft * 60 : 0, 1e-6);
    }
}

}  // namespace
}  // namespace qf
