/*
 * These tests fix how instants are turned into local time under a chosen time zone. Each test
 * installs a scoped override, converts known instants and compares the written result, including
 * its offset. They cover both sides of daylight-saving changes, local times that are skipped or
 * repeated, and the two ends of the supported range. The last test covers the override itself,
 * which must nest and restore what was in force before.
 */
#include "engine/time/LocalTimeZone.h"

#include <gtest/gtest.h>

#include "engine/time/DateTimeOffset.h"

namespace engine::time {
namespace {

// The machine's own zone is whatever CI has; every test here chooses its zone.
class LocalTimeZoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a machine without zone data shows
        // skipped tests instead of failures.
        if (!LocalTimeZone::DatabaseAvailable()) GTEST_SKIP() << "no time-zone database installed (tzdata)";
    }

    void Use(const char* zone) {
        // emplace destroys the previous override before it makes the next, so a loop over zones
        // replaces the override and does not nest it.
        _zone.emplace(zone);
        ASSERT_TRUE(_zone->Applied()) << zone;
    }

    // The text may carry any offset, not just Z. A text that does not parse fails the test, and
    // MinValue stands in so that the caller still gets a usable value.
    static DateTimeOffset Utc(const char* text) {
        auto value = DateTimeOffset::TryParse(text);
        EXPECT_TRUE(value.has_value()) << text;
        return value.value_or(DateTimeOffset::MinValue);
    }

  private:
    // The zone stays in force until the fixture is destroyed, when the previous one comes back.
    std::optional<ScopedLocalTimeZone> _zone;
};

struct OffsetCase {
    const char* zone;
    const char* instant;
    const char* local;  // ToLocalTime().ToString()
};

TEST_F(LocalTimeZoneTest, LocalTimeFollowsDaylightSaving) {
    const OffsetCase cases[] = {
        {"Europe/Berlin", "2020-07-01T12:00:00Z", "2020-07-01T14:00:00+02:00"},
        {"Europe/Berlin", "2020-01-15T12:00:00Z", "2020-01-15T13:00:00+01:00"},
        // The spring-forward instant itself and the moment before it.
        {"Europe/Berlin", "2021-03-28T00:59:59Z", "2021-03-28T01:59:59+01:00"},
        {"Europe/Berlin", "2021-03-28T01:00:00Z", "2021-03-28T03:00:00+02:00"},
        {"America/Los_Angeles", "2020-07-01T12:00:00Z", "2020-07-01T05:00:00-07:00"},
        {"America/Los_Angeles", "2020-01-15T12:00:00Z", "2020-01-15T04:00:00-08:00"},
        {"Asia/Kolkata", "2020-01-15T12:00:00Z", "2020-01-15T17:30:00+05:30"},
        {"Pacific/Kiritimati", "2020-01-15T12:00:00Z", "2020-01-16T02:00:00+14:00"},
        {"Etc/UTC", "2020-01-15T12:00:00+03:00", "2020-01-15T09:00:00+00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.instant);
        Use(c.zone);
        const auto instant = Utc(c.instant);
        const auto local = instant.ToLocalTime();
        EXPECT_EQ(local.ToString(), c.local);
        // Equality goes by instant, so this shows that converting changed only the clock reading
        // and the offset.
        EXPECT_EQ(local, instant);
        // The offset lookup alone has to agree with the full conversion, on both sides of a
        // daylight-saving change.
        EXPECT_EQ(DateTimeOffset::LocalOffsetAt(instant), local.Offset());
    }
}

TEST_F(LocalTimeZoneTest, OldLocalMeanTimeIsTruncatedToWholeMinutes) {
    Use("Europe/Berlin");  // +0:53:28 before 1893
    const auto local = DateTimeOffset::MinValue.ToLocalTime();
    // The 28 seconds are dropped from the clock reading along with the offset, giving 00:53:00 and
    // not 00:53:28, so the instant stays the same.
    EXPECT_EQ(local.ToString(), "0001-01-01T00:53:00+00:53");
    EXPECT_EQ(local, DateTimeOffset::MinValue);
}

TEST_F(LocalTimeZoneTest, LocalClockBeforeYearOneStaysAtZeroOffset) {
    Use("America/New_York");
    const auto local = DateTimeOffset::MinValue.ToLocalTime();
    // New York lies behind UTC, so its clock at the first instant would read a time before year 1.
    // The value comes back unchanged at zero offset instead of throwing.
    EXPECT_TRUE(local.EqualsExact(DateTimeOffset::MinValue));
}

// The offset must be looked up for the midnight found, not for the starting instant. Traced
// through the cases: 21:30Z is 22:30 in winter time, 12:00Z is 14:00 in summer time, 22:00Z is
// exactly 00:00 on 1 July, and 23:30Z is 01:30 on 1 July, so the last two both lead to 2 July.
TEST_F(LocalTimeZoneTest, LocalMidnightAfterUsesTheOffsetOfThatMidnight) {
    Use("Europe/Berlin");
    // Saturday evening before the spring change: the next midnight is still winter time.
    EXPECT_EQ(DateTimeOffset::LocalMidnightAfter(Utc("2021-03-27T21:30:00Z")).ToString(),
              "2021-03-28T00:00:00+01:00");
    // Sunday after the change: the next midnight is summer time.
    EXPECT_EQ(DateTimeOffset::LocalMidnightAfter(Utc("2021-03-28T12:00:00Z")).ToString(),
              "2021-03-29T00:00:00+02:00");
    // Exactly at midnight the answer is the following one.
    EXPECT_EQ(DateTimeOffset::LocalMidnightAfter(Utc("2021-06-30T22:00:00Z")).ToString(),
              "2021-07-02T00:00:00+02:00");
    // A UTC instant already past midnight in Berlin.
    EXPECT_EQ(DateTimeOffset::LocalMidnightAfter(Utc("2021-06-30T23:30:00Z")).ToString(),
              "2021-07-02T00:00:00+02:00");
    // No midnight follows within the range, so the answer saturates at the last instant.
    EXPECT_EQ(DateTimeOffset::LocalMidnightAfter(DateTimeOffset::MaxValue), DateTimeOffset::MaxValue);
}

TEST_F(LocalTimeZoneTest, LocalClockInGapsAndOverlaps) {
    Use("Europe/Berlin");
    // 02:30 does not exist on 2021-03-28: the winter offset puts it after the jump.
    const auto gap = DateTimeOffset::FromLocal(2021, 3, 28, 2, 30);
    // The reading is kept as given with the winter offset. It stands for 01:30Z, which the zone's
    // own clock shows as 03:30 at +02:00.
    EXPECT_EQ(gap.ToString(), "2021-03-28T02:30:00+01:00");
    EXPECT_EQ(gap.ToLocalTime().ToString(), "2021-03-28T03:30:00+02:00");
    // 02:30 happens twice on 2021-10-31: the earlier one is summer time.
    EXPECT_EQ(DateTimeOffset::FromLocal(2021, 10, 31, 2, 30).ToString(), "2021-10-31T02:30:00+02:00");
    // The minute may be left out and counts as zero.
    EXPECT_EQ(DateTimeOffset::FromLocal(2021, 12, 24, 18).ToString(), "2021-12-24T18:00:00+01:00");
}

TEST_F(LocalTimeZoneTest, OverrideIsScopedAndUnknownZonesAreRefused) {
    // An override may already be in force when the test starts, so the end is compared with this
    // and not with an empty state.
    const auto before = LocalTimeZone::OverrideName();
    {
        ScopedLocalTimeZone tokyo("Asia/Tokyo");
        ASSERT_TRUE(tokyo.Applied());
        EXPECT_EQ(LocalTimeZone::Name(), "Asia/Tokyo");
        {
            // A refused zone must leave the outer override alone twice: while this object lives,
            // and again when its destructor runs.
            ScopedLocalTimeZone bogus("Not/AZone");
            EXPECT_FALSE(bogus.Applied());
            EXPECT_EQ(LocalTimeZone::Name(), "Asia/Tokyo");
        }
        EXPECT_EQ(LocalTimeZone::Name(), "Asia/Tokyo");
        // Tokyo keeps no daylight saving, so the check holds on whatever day the test runs.
        EXPECT_EQ(DateTimeOffset::Now().OffsetMinutes(), 9 * 60);
    }
    EXPECT_EQ(LocalTimeZone::OverrideName(), before);
    EXPECT_FALSE(LocalTimeZone::SetOverride(""));
}

}  // namespace
}  // namespace engine::time
