/*
 * These tests fix how a point in time with its UTC offset is written, read, compared and shifted.
 * A value carries a local clock reading and an offset in whole minutes: the accessors and the text
 * follow the local reading, while equality, order and differences follow the instant. Text is
 * checked in both directions, first against tables and then by round trips. The later tests cover
 * the edges of years 1 to 9999, where results either throw or saturate, and the conversions to
 * Unix time and the system clock.
 */
#include "engine/time/DateTimeOffset.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/time/LocalTimeZone.h"

namespace engine::time {
namespace {

// Ticks are 100 ns long, so one second is 10,000,000 of them.
constexpr int64_t S = TimeSpan::TicksPerSecond;
constexpr int64_t M = TimeSpan::TicksPerMinute;
constexpr int64_t H = TimeSpan::TicksPerHour;

TimeSpan Minutes(int minutes) { return TimeSpan::FromMinutes(minutes); }

// The parts are the local clock reading, not UTC, and offsetMinutes carries the sign: -08:00 is
// -480 and +05:30 is 330.
struct TextCase {
    const char* text;
    int year, month, day, hour, minute, second;
    int64_t fraction;  // 100-ns ticks below the second
    int offsetMinutes;
};

// Canonical texts: parsing gives the parts, writing the parts gives the text again.
const TextCase canonicalCases[] = {
    {"0001-01-01T00:00:00+00:00", 1, 1, 1, 0, 0, 0, 0, 0},
    {"2020-01-31T08:05:09+00:00", 2020, 1, 31, 8, 5, 9, 0, 0},
    {"2020-01-31T08:05:09.1234567+01:00", 2020, 1, 31, 8, 5, 9, 1234567, 60},
    {"2020-01-31T08:05:09.5+01:00", 2020, 1, 31, 8, 5, 9, 5000000, 60},
    {"2020-01-31T08:05:09.05+01:00", 2020, 1, 31, 8, 5, 9, 500000, 60},
    {"2020-01-31T08:05:09.0000001+01:00", 2020, 1, 31, 8, 5, 9, 1, 60},
    {"2021-06-15T23:59:59.999+05:30", 2021, 6, 15, 23, 59, 59, 9990000, 330},
    {"1999-12-31T16:00:00-08:00", 1999, 12, 31, 16, 0, 0, 0, -480},
    {"2024-02-29T12:00:00+14:00", 2024, 2, 29, 12, 0, 0, 0, 840},
    {"2024-02-29T12:00:00-14:00", 2024, 2, 29, 12, 0, 0, 0, -840},
    {"2010-03-04T05:06:07-00:30", 2010, 3, 4, 5, 6, 7, 0, -30},
    {"9999-12-31T23:59:59.9999999+00:00", 9999, 12, 31, 23, 59, 59, 9999999, 0},
};

TEST(DateTimeOffsetText, ParsesAndWritesEachVector) {
    for (const auto& c : canonicalCases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTimeOffset::TryParse(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->Year(), c.year);
        EXPECT_EQ(parsed->Month(), c.month);
        EXPECT_EQ(parsed->Day(), c.day);
        EXPECT_EQ(parsed->Hour(), c.hour);
        EXPECT_EQ(parsed->Minute(), c.minute);
        EXPECT_EQ(parsed->Second(), c.second);
        // The remainder below one second is the fraction in ticks, so ".05" must give 500,000 and
        // not 5. A whole-minute offset cannot change it.
        EXPECT_EQ(parsed->Ticks() % S, c.fraction);
        EXPECT_EQ(parsed->OffsetMinutes(), c.offsetMinutes);
        // Writing drops trailing zeros and leaves out a zero fraction: 5,000,000 ticks become ".5"
        // and 0 becomes nothing.
        EXPECT_EQ(parsed->ToString(), c.text);

        const DateTimeOffset built =
            DateTimeOffset(c.year, c.month, c.day, c.hour, c.minute, c.second, Minutes(c.offsetMinutes))
                .AddTicks(c.fraction);
        // Plain equality would accept the same instant at another offset, so the stricter
        // comparison is needed to show that parser and constructor agree on both.
        EXPECT_TRUE(built.EqualsExact(*parsed));
    }
}

TEST(DateTimeOffsetText, MinValueAndDefaultAreYearOneAtZeroOffset) {
    EXPECT_EQ(DateTimeOffset::MinValue.ToString(), "0001-01-01T00:00:00+00:00");
    EXPECT_EQ(DateTimeOffset().ToString(), "0001-01-01T00:00:00+00:00");
    EXPECT_EQ(DateTimeOffset::MaxValue.ToString(), "9999-12-31T23:59:59.9999999+00:00");
}

struct ReadCase {
    const char* text;
    const char* written;  // the same instant and offset as we write it
};

TEST(DateTimeOffsetText, ReadsOtherIso8601Spellings) {
    // The offset may be Z, hours alone or hours and minutes without a colon, and the seconds may
    // be left out. Digits past the seventh are cut, not rounded: .123456789 gives .1234567, where
    // rounding would give .1234568.
    const ReadCase cases[] = {
        {"2020-01-31T08:05:09Z", "2020-01-31T08:05:09+00:00"},
        {"2020-01-31T08:05:09z", "2020-01-31T08:05:09+00:00"},
        {"2020-01-31T08:05:09.5Z", "2020-01-31T08:05:09.5+00:00"},
        {"2020-01-31t08:05:09+01:00", "2020-01-31T08:05:09+01:00"},
        {"2020-01-31T08:05:09+0100", "2020-01-31T08:05:09+01:00"},
        {"2020-01-31T08:05:09+01", "2020-01-31T08:05:09+01:00"},
        {"2020-01-31T08:05Z", "2020-01-31T08:05:00+00:00"},
        {"2020-01-31T08:05:09,25Z", "2020-01-31T08:05:09.25+00:00"},
        {"2020-01-31T08:05:09.123456789+00:00", "2020-01-31T08:05:09.1234567+00:00"},
        {"2020-01-31T08:05:09.000000000Z", "2020-01-31T08:05:09+00:00"},
        {"2020-01-31T08:05:09-00:00", "2020-01-31T08:05:09+00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTimeOffset::TryParse(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->ToString(), c.written);
    }
}

TEST(DateTimeOffsetText, RejectsBadInput) {
    // Every field needs its full width and nothing may stand before or after the text. Offsets end
    // at 14:00 either way, so +14:01 fails, and neither hour 24 nor a leap second 60 is accepted.
    // A text can also be well formed and still fail because its offset pushes the instant out of
    // range.
    const char* bad[] = {
        "",
        "garbage",
        "2020-01-31",
        "2020-01-31T08:05:09",  // no offset: the instant is unknown
        "2020-01-31 08:05:09Z",
        "2020-1-31T08:05:09Z",
        "20200131T080509Z",
        "2020-02-30T00:00:00Z",
        "2019-02-29T00:00:00Z",
        "2020-13-01T00:00:00Z",
        "2020-00-01T00:00:00Z",
        "2020-01-00T00:00:00Z",
        "2020-01-32T00:00:00Z",
        "2020-01-31T24:00:00Z",
        "2020-01-31T23:60:00Z",
        "2020-01-31T23:59:60Z",
        "2020-01-31T08:05:09.Z",
        "2020-01-31T08:05:09+14:01",
        "2020-01-31T08:05:09-15:00",
        "2020-01-31T08:05:09+01:60",
        "2020-01-31T08:05:09+1:00",
        "2020-01-31T08:05:09+01:0",
        "2020-01-31T08:05:09+01:00 ",
        " 2020-01-31T08:05:09Z",
        "2020-01-31T08:05:09ZZ",
        "2020-01-31T08:05:09UTC",
        "0000-12-31T23:59:59Z",
        "-0001-01-01T00:00:00Z",
        "10000-01-01T00:00:00Z",
        "0001-01-01T00:30:00+01:00",  // the instant is before year 1
        "9999-12-31T23:30:00-01:00",  // the instant is after year 9999
    };
    for (const char* text : bad) {
        EXPECT_FALSE(DateTimeOffset::TryParse(text).has_value()) << '"' << text << '"';
    }
}

TEST(DateTimeOffsetText, RoundTripKeepsInstantAndOffset) {
    // The samples include both ends of the range and offsets that are not whole hours: -210 is
    // -03:30 and 345 is +05:45.
    const DateTimeOffset samples[] = {
        DateTimeOffset::MinValue,
        DateTimeOffset::MaxValue,
        DateTimeOffset::FromUnixTimeMilliseconds(1'600'000'000'123).ToOffset(Minutes(-210)),
        DateTimeOffset(2033, 7, 1, 1, 2, 3, Minutes(345)).AddTicks(7654321),
        DateTimeOffset::UtcNow(),
    };
    for (const auto& sample : samples) {
        const auto text = sample.ToString();
        // The last sample is the current time, so a failure needs the text printed to be
        // repeatable.
        SCOPED_TRACE(text);
        const auto back = DateTimeOffset::TryParse(text);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(back->EqualsExact(sample));
    }
}

TEST(DateTimeOffset, ComparesByInstant) {
    const DateTimeOffset utc(2020, 1, 31, 7, 5, 9, TimeSpan::Zero);
    // 08:05:09 at +01:00 is 07:05:09 UTC, the same instant as utc and one hour before later,
    // although its clock reads the same as later's.
    const DateTimeOffset berlin(2020, 1, 31, 8, 5, 9, Minutes(60));
    const DateTimeOffset later(2020, 1, 31, 8, 5, 9, TimeSpan::Zero);
    EXPECT_EQ(utc, berlin);
    EXPECT_FALSE(utc.EqualsExact(berlin));
    EXPECT_EQ(utc.UtcTicks(), berlin.UtcTicks());
    EXPECT_LT(berlin, later);
    EXPECT_EQ(later - berlin, TimeSpan::FromHours(1));
    EXPECT_EQ(berlin - later, TimeSpan::FromHours(-1));
}

TEST(DateTimeOffset, ArithmeticKeepsTheOffset) {
    const DateTimeOffset start(2020, 12, 31, 23, 0, 0, Minutes(-480));
    // 23:00 plus two hours crosses into the next year on the local clock, and the offset stays at
    // -08:00.
    const auto next = start + TimeSpan::FromHours(2);
    EXPECT_EQ(next.ToString(), "2021-01-01T01:00:00-08:00");
    // One and a half days are 36 hours, which take 23:00 on 31 December to 11:00 on 2 January.
    EXPECT_EQ(start.AddDays(1.5).ToString(), "2021-01-02T11:00:00-08:00");
    EXPECT_EQ(start.AddSeconds(0.25).ToString(), "2020-12-31T23:00:00.25-08:00");
    EXPECT_EQ((next - TimeSpan::FromHours(2)).ToString(), start.ToString());
    // Midnight is taken on the local clock and keeps the offset, so this is not midnight UTC.
    EXPECT_EQ(start.Date().ToString(), "2020-12-31T00:00:00-08:00");
    EXPECT_EQ(start.TimeOfDay(), TimeSpan::FromHours(23));
    EXPECT_EQ(DateTimeOffset(2024, 2, 29, 0, 0, 0, TimeSpan::Zero).AddDays(1).Day(), 1);
}

TEST(DateTimeOffset, LeavingTheRangeThrows) {
    EXPECT_THROW((void)(DateTimeOffset::MaxValue + TimeSpan::FromTicks(1)), std::out_of_range);
    EXPECT_THROW((void)(DateTimeOffset::MinValue - TimeSpan::FromTicks(1)), std::out_of_range);
    EXPECT_THROW((void)DateTimeOffset::MinValue.AddTicks(INT64_MIN), std::out_of_range);
    // The instant itself is valid, but its local reading at -01:00 would be an hour before year 1,
    // so both readings have to stay in range.
    EXPECT_THROW((void)DateTimeOffset::MinValue.ToOffset(Minutes(-60)), std::out_of_range);
    // The first argument is local ticks: tick 0 at +01:00 would be an instant one hour before the
    // first one.
    EXPECT_THROW(DateTimeOffset(0, Minutes(60)), std::out_of_range);
    EXPECT_THROW(DateTimeOffset(0, TimeSpan::FromSeconds(30)), std::out_of_range);
    EXPECT_THROW(DateTimeOffset(H, Minutes(841)), std::out_of_range);
    EXPECT_THROW(DateTimeOffset(2021, 2, 29, 0, 0, 0, TimeSpan::Zero), std::out_of_range);
    // One hour of local ticks at +01:00 lands exactly on instant 0, the lowest that is allowed.
    EXPECT_NO_THROW(DateTimeOffset(H, Minutes(60)));
}

TEST(DateTimeOffset, FirstMidnightOfYearOneAtAPositiveOffsetSaturates) {
    // Local 00:30 at +00:20 is the instant 00:10 UTC. Local midnight would be twenty minutes
    // before the first instant, so Date gives MinValue instead of throwing.
    const DateTimeOffset early(30 * M, Minutes(20));
    EXPECT_EQ(early.Date(), DateTimeOffset::MinValue);
}

TEST(DateTimeOffset, UnixAndSystemClockConversions) {
    const auto epoch = DateTimeOffset::FromUnixTimeMilliseconds(0);
    EXPECT_EQ(epoch.ToString(), "1970-01-01T00:00:00+00:00");
    // Times before 1970 count backwards, so -1 ms belongs to the last second of 1969 with a
    // fraction of .999.
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(-1).ToString(), "1969-12-31T23:59:59.999+00:00");
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(1'580'457'909).ToString(), "2020-01-31T08:05:09+00:00");
    EXPECT_EQ(DateTimeOffset::MinValue.ToUnixTimeMilliseconds(), -62'135'596'800'000);
    // The last 9,999 ticks do not fill a millisecond and are cut off. One millisecond more, tried
    // below, is already the year 10000.
    EXPECT_EQ(DateTimeOffset::MaxValue.ToUnixTimeMilliseconds(), 253'402'300'799'999);
    EXPECT_EQ(DateTimeOffset(2020, 1, 31, 9, 5, 9, 250, Minutes(60)).ToUnixTimeMilliseconds(),
              1'580'457'909'250);
    EXPECT_THROW((void)DateTimeOffset::FromUnixTimeMilliseconds(253'402'300'800'000), std::out_of_range);

    const auto now = std::chrono::system_clock::now();
    const auto back = DateTimeOffset::FromTimePoint(now).ToTimePoint();
    // Going through ticks cuts anything finer than 100 ns, so the result may be earlier than now
    // by less than one tick but never later.
    EXPECT_LE(back, now);
    EXPECT_LT(now - back, std::chrono::nanoseconds(100));
    // A system clock counting 64-bit nanoseconds reaches only about 292 years either side of 1970,
    // so the ends of our range saturate at the clock's own limits.
    EXPECT_EQ(DateTimeOffset::MinValue.ToTimePoint(), std::chrono::system_clock::time_point::min());
    EXPECT_EQ(DateTimeOffset::MaxValue.ToTimePoint(), std::chrono::system_clock::time_point::max());
}

TEST(DateTimeOffset, AccessorsReadTheLocalClock) {
    const DateTimeOffset value(2020, 1, 31, 23, 30, 15, 250, Minutes(-120));
    EXPECT_EQ(value.Year(), 2020);
    EXPECT_EQ(value.Month(), 1);
    EXPECT_EQ(value.Day(), 31);
    EXPECT_EQ(value.Hour(), 23);
    EXPECT_EQ(value.Minute(), 30);
    EXPECT_EQ(value.Second(), 15);
    EXPECT_EQ(value.Millisecond(), 250);
    EXPECT_EQ(value.DayOfWeek(), 5);  // a Friday
    // 23:30:15 at -02:00 is 01:30:15 UTC on the next day, so the date, the month and the day of
    // the week all change with the offset.
    const auto utc = value.ToUniversalTime();
    EXPECT_EQ(utc.ToString(), "2020-02-01T01:30:15.25+00:00");
    EXPECT_EQ(utc.DayOfWeek(), 6);
}

}  // namespace
}  // namespace engine::time
