/*
 * Builds the new-game energy record from a starting amount, with no ad refills and its times at
 * the minimum date.
 */
#include "game/persistence/savegame/records/EnergySavegame.h"

#include "engine/time/LocalTimeZone.h"

namespace qf {

using engine::time::DateTimeOffset;

std::shared_ptr<EnergySavegame> EnergySavegame::Create(int amount) {
    auto record = std::make_shared<EnergySavegame>();
    record->CurrentAmount = amount;
    record->AdRefillsPerformed = 0;
    record->RefillStartedUtc = DateTimeOffset::MinValue;
    record->DiscountedEnergyFinishUtc = DateTimeOffset::MinValue;
    record->AdRefillPerformedTimeLocal = MinimumLocalTime();
    return record;
}

DateTimeOffset EnergySavegame::MinimumLocalTime() {
    // West of UTC, converting the minimum instant to local time would give a reading before the
    // earliest date, so the local clock itself is set to its minimum.
    if (engine::time::LocalTimeZone::OffsetMinutesAtUtc(0) < 0) return DateTimeOffset::FromLocalClock(0);
    return DateTimeOffset::MinValue.ToLocalTime();
}

}  // namespace qf
