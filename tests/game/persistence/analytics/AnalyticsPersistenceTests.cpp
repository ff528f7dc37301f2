/*
 * Checks that the analytics persistence object starts from the savegame record it is given and
 * writes changes back to it.
 */
#include <gtest/gtest.h>

#include "game/persistence/analytics/AnalyticsPersistence.h"

namespace qf {
namespace {

TEST(AnalyticsPersistenceTest, TheSessionNumberIsInTheRecordBeforeSubscribersHearOfIt) {
    auto record = AnalyticsSavegame::Create();
    record->LastSessionNumber = 4;
    AnalyticsPersistence persistence(record);
    EXPECT_EQ(persistence.SessionNumber()->Value(), 4);

    // The callback ignores its argument and reads the record: 4 comes from subscribing, and 5
    // shows that Set stored the number before notifying.
    std::vector<int> seenInRecord;
    auto subscription = persistence.SessionNumber()->Subscribe(
        [&](int) { seenInRecord.push_back(record->LastSessionNumber); });
    persistence.SessionNumber()->Set(5);
    EXPECT_EQ(seenInRecord, (std::vector<int>{4, 5}));

    const auto stamp = engine::time::DateTimeOffset::FromUnixTimeSeconds(1'700'000'000);
    persistence.SetSessionTimeoutStartedUtc(stamp);
    EXPECT_EQ(record->SessionTimeoutStartedUtc, stamp);
    subscription->Dispose();
}

}  // namespace
}  // namespace qf
