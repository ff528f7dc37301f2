/*
 * These tests fix the text form, the parts and the arithmetic of a signed duration counted in
 * 64-bit ticks. One table serves both writing and parsing, while the shorter spellings are only
 * read. The rest checks rounding from floating-point units and the two ends of the tick range.
 * Anything that would pass those ends has to be refused, as an empty result when parsing and as an
 * exception in arithmetic.
 */
#include "engine/time/TimeSpan.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine::time {
namespace {

// A tick is 100 ns, so a second has 10,000,000 of them and a fraction has at most seven digits.
constexpr int64_t S = TimeSpan::TicksPerSecond;
constexpr int64_t M = TimeSpan::TicksPerMinute;
constexpr int64_t H = TimeSpan::TicksPerHour;
constexpr int64_t D = TimeSpan::TicksPerDay;

struct FormatCase {
    int64_t ticks;
    const char* text;
};

// Each text is both what we write and what we read back.
const FormatCase formatCases[] = {
    {0, "00:00:00"},
    {1, "00:00:00.0000001"},
    {S / 2, "00:00:00.5000000"},
    {59 * S, "00:00:59"},
    {23 * H + 59 * M + 59 * S + 9'999'999, "23:59:59.9999999"},
    {D, "1.00:00:00"},
    {D + 2 * H + 3 * M + 4 * S + S / 2, "1.02:03:04.5000000"},
    {365 * D + 5 * M, "365.00:05:00"},
    {-(S + S / 2), "-00:00:01.5000000"},
    {-D, "-1.00:00:00"},
    {-(2 * D + H), "-2.01:00:00"},
    {INT64_MAX, "10675199.02:48:05.4775807"},
    {INT64_MIN, "-10675199.02:48:05.4775808"},
};

TEST(TimeSpanText, FormatsAndParsesEachVector) {
    for (const auto& c : formatCases) {
        SCOPED_TRACE(c.text);
        // The days appear only when they are not zero, and a fraction is written with all seven
        // digits or not at all: half a second is ".5000000".
        EXPECT_EQ(TimeSpan::FromTicks(c.ticks).ToString(), c.text);
        const auto parsed = TimeSpan::TryParse(c.text);
        ASSERT_TRUE(parsed.has_value());
        // The INT64_MIN row has a magnitude one greater than INT64_MAX, so a parser that builds
        // the positive number first and then negates it would overflow.
        EXPECT_EQ(parsed->Ticks(), c.ticks);
    }
}

TEST(TimeSpanText, AcceptsTheShorterForms) {
    // A number alone means days, and two parts mean hours and minutes. A short fraction is filled
    // up on the right, so ".12" is 1,200,000 ticks.
    const FormatCase cases[] = {
        {3 * D, "3"},
        {-3 * D, "-3"},
        {2 * H + 30 * M, "02:30"},
        {2 * H + 30 * M, "2:30"},
        {D + 2 * H + 30 * M, "1.02:30"},
        {H + 2 * M + 3 * S, "1:2:3"},
        {S + 1'200'000, "00:00:01.12"},
        {S + 1, "00:00:01.0000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = TimeSpan::TryParse(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(parsed->Ticks(), c.ticks);
    }
}

TEST(TimeSpanText, RejectsGarbageAndOutOfRangeParts) {
    // Hours stop at 23 even as the leading part, so longer spans need the day form: "24:00:00"
    // fails where "1.00:00:00" is read. The limits are tried one tick beyond each end;
    // 10675199.02:48:05.4775808 is too large as a positive value but valid with a minus sign.
    const char* bad[] = {
        "",
        "-",
        "abc",
        " 00:00:01",
        "00:00:01 ",
        "24:00:00",
        "00:60:00",
        "00:00:60",
        "00:00:01.",
        "00:00:01.12345678",
        "00:00:01.5x",
        "1.",
        "1.02",
        "1:",
        "100:00:00",
        "00::00",
        "--1",
        "+00:00:01",
        "10675199.02:48:05.4775808",
        "-10675199.02:48:05.4775809",
        "10675200.00:00:00",
        "99999999.00:00:00",
        "1.2.03:04:05",
        "00:00:01:02",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(TimeSpan::TryParse(text).has_value()) << '"' << text << '"';
    }
}

TEST(TimeSpan, ComponentsCarryTheSign) {
    // Each part is cut toward zero and takes the sign of the whole, so the parts add up to the
    // span again. Rounding down would give -2 days here.
    const auto span = TimeSpan::FromTicks(-(D + 2 * H + 3 * M + 4 * S + 5 * TimeSpan::TicksPerMillisecond));
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Minutes(), -3);
    EXPECT_EQ(span.Seconds(), -4);
    EXPECT_EQ(span.Milliseconds(), -5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(-90).TotalMinutes(), -1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromDays(0.5).TotalSeconds(), 43200.0);
}

TEST(TimeSpan, DoubleFactoriesRoundToTheNearestTick) {
    EXPECT_EQ(TimeSpan::FromSeconds(0.1).Ticks(), S / 10);
    // 1.00000004 s is 10,000,000.4 ticks and rounds down, while 1.00000006 s is 10,000,000.6 and
    // rounds up to one tick more.
    EXPECT_EQ(TimeSpan::FromSeconds(1.00000004).Ticks(), S);
    EXPECT_EQ(TimeSpan::FromSeconds(1.00000006).Ticks(), S + 1);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-1.5).Ticks(), -15'000);
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), D);
}

TEST(TimeSpan, ArithmeticAndOrder) {
    const auto a = TimeSpan::FromSeconds(90);
    const auto b = TimeSpan::FromMinutes(1);
    EXPECT_EQ((a + b).Ticks(), 150 * S);
    EXPECT_EQ((a - b).Ticks(), 30 * S);
    EXPECT_EQ((b - a).Ticks(), -30 * S);
    EXPECT_EQ((-a).Ticks(), -90 * S);
    EXPECT_EQ((a * 2.0).Ticks(), 180 * S);
    EXPECT_EQ((a / 3.0).Ticks(), 30 * S);
    // b - a is -30 seconds, and Duration gives its size without the sign.
    EXPECT_EQ((b - a).Duration(), TimeSpan::FromSeconds(30));
    EXPECT_LT(b, a);
    EXPECT_GT(TimeSpan::Zero, -a);
    EXPECT_LT(TimeSpan::MinValue, TimeSpan::Zero);
    EXPECT_GT(TimeSpan::MaxValue, a);
}

TEST(TimeSpan, OverflowThrowsInsteadOfWrapping) {
    const auto one = TimeSpan::FromTicks(1);
    EXPECT_THROW((void)(TimeSpan::MaxValue + one), std::overflow_error);
    EXPECT_THROW((void)(TimeSpan::MinValue - one), std::overflow_error);
    // The lowest value has no positive counterpart in 64 bits, so even a plain negation has to be
    // checked.
    EXPECT_THROW((void)(-TimeSpan::MinValue), std::overflow_error);
    // Scaling works with a double, whose range must be checked before it becomes an integer again,
    // because converting one that does not fit is undefined.
    EXPECT_THROW((void)(TimeSpan::MaxValue * 2.0), std::overflow_error);
    EXPECT_THROW((void)TimeSpan::FromDays(1e10), std::overflow_error);
    // Not a number is neither too large nor too small, so it gets an exception type of its own.
    EXPECT_THROW((void)TimeSpan::FromSeconds(std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    // Stepping inward from the limit must still work, so the check may not refuse the limit itself
    // as an operand.
    EXPECT_NO_THROW((void)(TimeSpan::MaxValue - one));
}

}  // namespace
}  // namespace engine::time
