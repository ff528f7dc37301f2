/*
 * Builds, converts, formats and parses date-times held as 100-ns clock ticks since 0001-01-01 plus
 * an offset in whole minutes. The UTC instant is the clock minus the offset, and both must stay
 * within 0 and MaxTicks. Code that has established this uses the Unchecked constructor; other
 * paths go through CheckRange, which throws. Calendar fields come from the date library after a
 * shift to its 1970 epoch, and local offsets come from LocalTimeZone. TryParse applies the same
 * limits but answers with nullopt instead of throwing.
 */
#include "engine/time/DateTimeOffset.h"

#include <date/date.h>

#include <stdexcept>

#include "engine/time/LocalTimeZone.h"

namespace engine::time {

namespace {

constexpr int64_t TicksPerMinute = TimeSpan::TicksPerMinute;
constexpr int64_t TicksPerDay = TimeSpan::TicksPerDay;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t EpochDays = 719'162;

using TickDuration = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

bool InRange(int64_t ticks) { return ticks >= 0 && ticks <= DateTimeOffset::MaxTicks; }

// Expects ticks that are not negative, so the division rounds down to whole days. Ticks 0 become
// day -719162 relative to 1970, which is 0001-01-01.
date::year_month_day CivilDate(int64_t clockTicks) {
    return date::year_month_day{date::sys_days{date::days{clockTicks / TicksPerDay - EpochDays}}};
}

// Ticks of midnight at the start of a valid civil date.
int64_t DayTicks(int year, int month, int day) {
    const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    const auto days = date::sys_days{ymd}.time_since_epoch().count();
    // For 1970-01-02 the library counts 1 day, so the result is 719163 whole days in ticks.
    return (static_cast<int64_t>(days) + EpochDays) * TicksPerDay;
}

bool ValidDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month)},
                                   date::day{static_cast<unsigned>(day)}};
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    return ymd.ok();
}

// Turns +05:30 into 330. The remainder is tested first because the division would silently drop
// odd seconds.
int CheckedOffsetMinutes(TimeSpan offset) {
    if (offset.Ticks() % TicksPerMinute != 0)
        throw std::out_of_range("A date-time offset must be whole minutes.");
    const int64_t minutes = offset.Ticks() / TicksPerMinute;
    if (minutes < -DateTimeOffset::MaxOffsetMinutes || minutes > DateTimeOffset::MaxOffsetMinutes)
        throw std::out_of_range("A date-time offset must be within -14:00 and +14:00.");
    return static_cast<int>(minutes);
}

// A valid clock can still name an instant out of range: 0001-01-01T00:00 at +01:00 has clock 0,
// but its instant is 60 minutes earlier, so it throws.
void CheckRange(int64_t clockTicks, int offsetMinutes) {
    if (!InRange(clockTicks) || !InRange(clockTicks - offsetMinutes * TicksPerMinute))
        throw std::out_of_range("The date-time or its UTC instant lies outside 0001-01-01 .. 9999-12-31.");
}

int64_t CombinedTicks(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // Second 60 is refused, so leap seconds cannot be represented.
    if (!ValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999)
        throw std::out_of_range("The date and time parts do not describe a valid date-time.");
    return DayTicks(year, month, day) + hour * TimeSpan::TicksPerHour + minute * TicksPerMinute +
           second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

// Writes from the right, which pads with zeros: 7 at width 2 gives "07". The value must not be
// negative, width must not exceed the buffer of 8, and digits beyond width are lost.
void AppendDigits(std::string& out, int64_t value, int width) {
    char digits[8];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, static_cast<size_t>(width));
}

// A forward-only cursor over the text. A failed read may already have consumed characters, so the
// caller has to give up instead of trying another form.
class Reader {
  public:
    explicit Reader(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _pos == _text.size(); }
    // The '\0' at the end matches no digit or separator, so the other readers need no bounds check
    // of their own.
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }
    bool Accept(char c) {
        if (Peek() != c) return false;
        ++_pos;
        return true;
    }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    // Exactly `width` digits.
    bool Fixed(int width, int& value) {
        value = 0;
        for (int i = 0; i < width; ++i) {
            if (!IsDigit(Peek())) return false;
            value = value * 10 + (_text[_pos++] - '0');
        }
        return true;
    }
    // One or more digits as 100-ns ticks; digits past the seventh are dropped.
    bool Fraction(int64_t& ticks) {
        ticks = 0;
        int digits = 0;
        while (IsDigit(Peek())) {
            if (digits < 7) ticks = ticks * 10 + (_text[_pos] - '0');
            ++digits;
            ++_pos;
        }
        // Scales short fractions up to seven digits: "12" is read as 12 and multiplied by 10 five
        // times, giving 1,200,000 ticks or 0.12 s. With seven or more digits the loop does not
        // run.
        for (int i = digits; i < 7; ++i) ticks *= 10;
        return digits > 0;
    }

  private:
    std::string_view _text;
    size_t _pos = 0;
};

}  // namespace

DateTimeOffset::DateTimeOffset(int64_t clockTicks, TimeSpan offset)
    : _clockTicks(clockTicks), _offsetMinutes(CheckedOffsetMinutes(offset)) {
    // The offset has already been checked by the initializer, so the subtraction inside works with
    // at most 14 hours.
    CheckRange(_clockTicks, _offsetMinutes);
}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second,
                               TimeSpan offset)
    : DateTimeOffset(year, month, day, hour, minute, second, 0, offset) {}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second,
                               int millisecond, TimeSpan offset)
    : DateTimeOffset(CombinedTicks(year, month, day, hour, minute, second, millisecond), offset) {}

DateTimeOffset DateTimeOffset::UtcNow() { return FromTimePoint(std::chrono::system_clock::now()); }

DateTimeOffset DateTimeOffset::Now() { return UtcNow().ToLocalTime(); }

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(int64_t milliseconds) {
    // The limits are in milliseconds so the input is checked before it is multiplied; a huge value
    // would otherwise overflow. The upper limit is the last whole millisecond in range.
    constexpr int64_t minMs = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    constexpr int64_t maxMs =
        MaxTicks / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    if (milliseconds < minMs || milliseconds > maxMs)
        throw std::out_of_range("Unix milliseconds outside 0001-01-01 .. 9999-12-31.");
    return DateTimeOffset(Unchecked{}, milliseconds * TimeSpan::TicksPerMillisecond + UnixEpochTicks, 0);
}

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(int64_t seconds) {
    // The same check before multiplying, with limits in whole seconds.
    constexpr int64_t minSeconds = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    constexpr int64_t maxSeconds =
        MaxTicks / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
    if (seconds < minSeconds || seconds > maxSeconds)
        throw std::out_of_range("Unix seconds outside 0001-01-01 .. 9999-12-31.");
    return DateTimeOffset(Unchecked{}, seconds * TimeSpan::TicksPerSecond + UnixEpochTicks, 0);
}

DateTimeOffset DateTimeOffset::FromTimePoint(std::chrono::system_clock::time_point timePoint) {
    // system_clock covers only a few centuries around 1970, all inside our range.
    const auto ticks = std::chrono::floor<TickDuration>(timePoint.time_since_epoch()).count();
    return DateTimeOffset(Unchecked{}, ticks + UnixEpochTicks, 0);
}

// Takes the ticks as a local clock reading and finds the offset that goes with it. The clock is
// checked before the zone lookup, and the instant after it, once the offset is known.
DateTimeOffset DateTimeOffset::FromLocalClock(int64_t clockTicks) {
    if (!InRange(clockTicks))
        throw std::out_of_range("The clock value lies outside 0001-01-01 .. 9999-12-31.");
    const int offsetMinutes = LocalTimeZone::OffsetMinutesAtLocal(clockTicks);
    CheckRange(clockTicks, offsetMinutes);
    return DateTimeOffset(Unchecked{}, clockTicks, offsetMinutes);
}

DateTimeOffset DateTimeOffset::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    return FromLocalClock(CombinedTicks(year, month, day, hour, minute, second, 0));
}

// A clock already at midnight moves on by a full day. Results beyond the supported range become
// MaxValue instead of throwing.
DateTimeOffset DateTimeOffset::LocalMidnightAfter(const DateTimeOffset& instant) {
    const DateTimeOffset local = instant.ToLocalTime();
    const int64_t nextDay = (local._clockTicks / TicksPerDay + 1) * TicksPerDay;
    if (nextDay > MaxTicks) return MaxValue;
    // Looked up again for the new midnight, because the zone's offset may change between the given
    // instant and then.
    const int offsetMinutes = LocalTimeZone::OffsetMinutesAtLocal(nextDay);
    if (!InRange(nextDay - offsetMinutes * TicksPerMinute)) return MaxValue;
    return DateTimeOffset(Unchecked{}, nextDay, offsetMinutes);
}

// Uses only the UTC instant; the offset stored in the argument does not affect the answer.
TimeSpan DateTimeOffset::LocalOffsetAt(const DateTimeOffset& instant) {
    return TimeSpan::FromMinutes(LocalTimeZone::OffsetMinutesAtUtc(instant.UtcTicks()));
}

// Year, Month and Day read the clock at the stored offset, so they can differ from the UTC date.
int DateTimeOffset::Year() const { return static_cast<int>(CivilDate(_clockTicks).year()); }

int DateTimeOffset::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(_clockTicks).month()));
}

int DateTimeOffset::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(_clockTicks).day()));
}

// Sunday is 0 and Saturday 6: day index 0 gives (0 + 1) % 7 = 1, a Monday.
int DateTimeOffset::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((_clockTicks / TicksPerDay + 1) % 7);
}

// Midnight of the same clock date at the same stored offset; the local zone is not consulted.
DateTimeOffset DateTimeOffset::Date() const {
    const int64_t midnight = _clockTicks - _clockTicks % TicksPerDay;
    // Only the first day of year 1 at a positive offset has a midnight before the first instant.
    if (!InRange(midnight - _offsetMinutes * TicksPerMinute)) return MinValue;
    return DateTimeOffset(Unchecked{}, midnight, _offsetMinutes);
}

// Both terms are divided before subtracting. Ticks since year 1 are not negative, so this rounds
// down even before 1970: one tick before the epoch gives -1, where dividing the difference would
// give 0.
int64_t DateTimeOffset::ToUnixTimeMilliseconds() const {
    return UtcTicks() / TimeSpan::TicksPerMillisecond - UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    return UtcTicks() / TimeSpan::TicksPerSecond - UnixEpochTicks / TimeSpan::TicksPerSecond;
}

std::chrono::system_clock::time_point DateTimeOffset::ToTimePoint() const {
    using Clock = std::chrono::system_clock;
    const int64_t sinceEpoch = UtcTicks() - UnixEpochTicks;
    const auto maxTicks = std::chrono::duration_cast<TickDuration>(Clock::duration::max()).count();
    const auto minTicks = std::chrono::duration_cast<TickDuration>(Clock::duration::min()).count();
    // Clamps while still in ticks. A system_clock counting nanoseconds in 64 bits ends in 2262, so
    // converting a later date first would overflow.
    if (sinceEpoch >= maxTicks) return Clock::time_point::max();
    if (sinceEpoch <= minTicks) return Clock::time_point::min();
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(TickDuration{sinceEpoch}));
}

// Keeps the instant and moves the clock: 12:00 at +00:00 becomes 14:00 at +02:00. Throws if the
// new clock leaves the range.
DateTimeOffset DateTimeOffset::ToOffset(TimeSpan offset) const {
    const int offsetMinutes = CheckedOffsetMinutes(offset);
    const int64_t clock = UtcTicks() + offsetMinutes * TicksPerMinute;
    CheckRange(clock, offsetMinutes);
    return DateTimeOffset(Unchecked{}, clock, offsetMinutes);
}

DateTimeOffset DateTimeOffset::ToLocalTime() const {
    const int64_t utc = UtcTicks();
    const int offsetMinutes = LocalTimeZone::OffsetMinutesAtUtc(utc);
    const int64_t clock = utc + offsetMinutes * TicksPerMinute;
    // Near the ends of the range the local clock may not be representable. The same instant is
    // then returned at offset zero, so this conversion does not throw for it.
    if (!InRange(clock)) return DateTimeOffset(Unchecked{}, utc, 0);
    return DateTimeOffset(Unchecked{}, clock, offsetMinutes);
}

// Keeps the stored offset even if the local zone changes its offset in between; call ToLocalTime
// on the result to pick up the new one.
DateTimeOffset DateTimeOffset::AddTicks(int64_t ticks) const {
    int64_t clock = 0;
    // Signed overflow is undefined, so it has to be caught during the addition, before CheckRange
    // can judge the sum.
    if (__builtin_add_overflow(_clockTicks, ticks, &clock))
        throw std::out_of_range("The result lies outside 0001-01-01 .. 9999-12-31.");
    CheckRange(clock, _offsetMinutes);
    return DateTimeOffset(Unchecked{}, clock, _offsetMinutes);
}

DateTimeOffset DateTimeOffset::AddMilliseconds(double milliseconds) const {
    return Add(TimeSpan::FromMilliseconds(milliseconds));
}
DateTimeOffset DateTimeOffset::AddSeconds(double seconds) const {
    return Add(TimeSpan::FromSeconds(seconds));
}
DateTimeOffset DateTimeOffset::AddMinutes(double minutes) const {
    return Add(TimeSpan::FromMinutes(minutes));
}
DateTimeOffset DateTimeOffset::AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
DateTimeOffset DateTimeOffset::AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }

DateTimeOffset DateTimeOffset::operator-(TimeSpan span) const {
    // INT64_MIN has no positive counterpart, so negating it would overflow.
    if (span.Ticks() == INT64_MIN)
        throw std::out_of_range("The result lies outside 0001-01-01 .. 9999-12-31.");
    return AddTicks(-span.Ticks());
}

// Compares instants, not clocks: 12:00 at +02:00 minus 10:00 at +00:00 is zero. Both lie in the
// supported range, so the subtraction cannot overflow.
TimeSpan DateTimeOffset::operator-(const DateTimeOffset& other) const {
    return TimeSpan::FromTicks(UtcTicks() - other.UtcTicks());
}

std::string DateTimeOffset::ToString() const {
    const auto ymd = CivilDate(_clockTicks);
    std::string out;
    // The longest form has 33 characters: 19 up to the seconds, 8 for the fraction with its dot, 6
    // for the offset.
    out.reserve(33);
    AppendDigits(out, static_cast<int>(ymd.year()), 4);
    out.push_back('-');
    AppendDigits(out, static_cast<unsigned>(ymd.month()), 2);
    out.push_back('-');
    AppendDigits(out, static_cast<unsigned>(ymd.day()), 2);
    out.push_back('T');
    AppendDigits(out, Hour(), 2);
    out.push_back(':');
    AppendDigits(out, Minute(), 2);
    out.push_back(':');
    AppendDigits(out, Second(), 2);
    int64_t fraction = _clockTicks % TimeSpan::TicksPerSecond;
    if (fraction != 0) {
        int width = 7;
        // Drops trailing zeros while width tracks the digits left, so leading zeros survive:
        // 500,000 ticks end as 5 at width 2, printed ".05". The test for zero above guarantees
        // that the loop ends.
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        out.push_back('.');
        AppendDigits(out, fraction, width);
    }
    // The sign is split off because / and % on a negative number would give negative digits: -330
    // prints as "-05:30".
    const int magnitude = _offsetMinutes < 0 ? -_offsetMinutes : _offsetMinutes;
    out.push_back(_offsetMinutes < 0 ? '-' : '+');
    AppendDigits(out, magnitude / 60, 2);
    out.push_back(':');
    AppendDigits(out, magnitude % 60, 2);
    return out;
}

// Accepts a date, 'T' and a time, where seconds and their fraction are optional but an offset is
// required. Bad syntax and values out of range both give nullopt.
std::optional<DateTimeOffset> DateTimeOffset::TryParse(std::string_view text) {
    Reader in(text);
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t fraction = 0;
    if (!in.Fixed(4, year) || !in.Accept('-') || !in.Fixed(2, month) || !in.Accept('-') || !in.Fixed(2, day))
        return std::nullopt;
    if (!in.Accept('T') && !in.Accept('t')) return std::nullopt;
    if (!in.Fixed(2, hour) || !in.Accept(':') || !in.Fixed(2, minute)) return std::nullopt;
    if (in.Accept(':')) {
        if (!in.Fixed(2, second)) return std::nullopt;
        // A separator must be followed by at least one digit, so "12:00:00.Z" fails.
        if ((in.Accept('.') || in.Accept(',')) && !in.Fraction(fraction)) return std::nullopt;
    }

    int offsetMinutes = 0;
    if (in.Accept('Z') || in.Accept('z')) {
        offsetMinutes = 0;
    } else {
        const char sign = in.Peek();
        if (sign != '+' && sign != '-') return std::nullopt;
        in.Accept(sign);
        int offsetHours = 0;
        int offsetMinutePart = 0;
        if (!in.Fixed(2, offsetHours)) return std::nullopt;
        // Three forms are accepted: "+05:30", "+0530" and "+05", the last leaving the minutes at
        // 0.
        if (in.Accept(':')) {
            if (!in.Fixed(2, offsetMinutePart)) return std::nullopt;
        } else if (!in.AtEnd() && !in.Fixed(2, offsetMinutePart)) {
            return std::nullopt;
        }
        // Without this test "+01:90" would pass as 150 minutes.
        if (offsetMinutePart > 59) return std::nullopt;
        offsetMinutes = offsetHours * 60 + offsetMinutePart;
        // Tested before the sign is applied, so one comparison covers both directions.
        if (offsetMinutes > MaxOffsetMinutes) return std::nullopt;
        if (sign == '-') offsetMinutes = -offsetMinutes;
    }
    if (!in.AtEnd()) return std::nullopt;

    // Fixed reads digits only, so no part can be negative and the upper limits are enough for the
    // time.
    if (!ValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const int64_t clock = DayTicks(year, month, day) + hour * TimeSpan::TicksPerHour +
                          minute * TicksPerMinute + second * TimeSpan::TicksPerSecond + fraction;
    // Valid parts already keep the clock in range; only the offset can push the instant out, as in
    // "0001-01-01T00:00+01:00".
    if (!InRange(clock - offsetMinutes * TicksPerMinute)) return std::nullopt;
    return DateTimeOffset(Unchecked{}, clock, offsetMinutes);
}

}  // namespace engine::time
