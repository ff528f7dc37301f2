#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.h"

namespace engine::time {

// A local clock value (100-ns ticks since 0001-01-01T00:00:00) together with its offset from UTC
// in whole minutes. Equality and order compare the instant, not the clock reading.
class DateTimeOffset {
  public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int MaxOffsetMinutes = 14 * 60;

    static const DateTimeOffset MinValue;  // 0001-01-01T00:00:00+00:00
    static const DateTimeOffset MaxValue;  // 9999-12-31T23:59:59.9999999+00:00

    constexpr DateTimeOffset() = default;
    // Throws std::out_of_range when the offset is not whole minutes within +-14:00 or the clock
    // value or its UTC instant lies outside 0001-01-01 .. 9999-12-31.
    DateTimeOffset(int64_t clockTicks, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   TimeSpan offset);

    static DateTimeOffset UtcNow();
    static DateTimeOffset Now();
    static DateTimeOffset FromUnixTimeMilliseconds(int64_t milliseconds);
    static DateTimeOffset FromUnixTimeSeconds(int64_t seconds);
    static DateTimeOffset FromTimePoint(std::chrono::system_clock::time_point timePoint);
    // A wall-clock reading in the device's zone, with the offset that zone has then.
    static DateTimeOffset FromLocalClock(int64_t clockTicks);
    static DateTimeOffset FromLocal(int year, int month, int day, int hour = 0, int minute = 0,
                                    int second = 0);
    // The first local midnight strictly after the instant, with the local offset of that midnight.
    static DateTimeOffset LocalMidnightAfter(const DateTimeOffset& instant);
    // The device zone's offset at the instant.
    static TimeSpan LocalOffsetAt(const DateTimeOffset& instant);

    int64_t Ticks() const { return _clockTicks; }
    int64_t UtcTicks() const { return _clockTicks - _offsetMinutes * TimeSpan::TicksPerMinute; }
    TimeSpan Offset() const { return TimeSpan::FromTicks(_offsetMinutes * TimeSpan::TicksPerMinute); }
    int OffsetMinutes() const { return _offsetMinutes; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_clockTicks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(_clockTicks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(_clockTicks / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(_clockTicks / TimeSpan::TicksPerMillisecond % 1000); }
    // 0 = Sunday .. 6 = Saturday, of the local clock.
    int DayOfWeek() const;
    TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(_clockTicks % TimeSpan::TicksPerDay); }
    // Midnight at the start of the same local day, same offset.
    DateTimeOffset Date() const;

    int64_t ToUnixTimeMilliseconds() const;
    int64_t ToUnixTimeSeconds() const;
    // Saturates at the ends of what system_clock can represent (about 1678..2262 on Linux).
    std::chrono::system_clock::time_point ToTimePoint() const;

    // Same instant, seen at another offset.
    DateTimeOffset ToOffset(TimeSpan offset) const;
    DateTimeOffset ToUniversalTime() const { return ToOffset(TimeSpan::Zero); }
    // Same instant at the device zone's offset; where that clock value would leave the
    // representable range (the ends of year 1 and 9999), the instant stays at offset zero.
    DateTimeOffset ToLocalTime() const;

    // Results outside the range throw std::out_of_range; the offset is kept.
    DateTimeOffset AddTicks(int64_t ticks) const;
    DateTimeOffset Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTimeOffset AddMilliseconds(double milliseconds) const;
    DateTimeOffset AddSeconds(double seconds) const;
    DateTimeOffset AddMinutes(double minutes) const;
    DateTimeOffset AddHours(double hours) const;
    DateTimeOffset AddDays(double days) const;

    DateTimeOffset operator+(TimeSpan span) const { return Add(span); }
    DateTimeOffset operator-(TimeSpan span) const;
    TimeSpan operator-(const DateTimeOffset& other) const;
    DateTimeOffset& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTimeOffset& operator-=(TimeSpan span) { return *this = *this - span; }

    bool operator==(const DateTimeOffset& other) const { return UtcTicks() == other.UtcTicks(); }
    std::strong_ordering operator<=>(const DateTimeOffset& other) const {
        return UtcTicks() <=> other.UtcTicks();
    }
    // Same instant and same offset.
    bool EqualsExact(const DateTimeOffset& other) const {
        return _clockTicks == other._clockTicks && _offsetMinutes == other._offsetMinutes;
    }

    // yyyy-MM-ddTHH:mm:ss[.f{1,7}, trailing zeros removed]+HH:MM; a zero offset is +00:00.
    std::string ToString() const;
    // ISO 8601 extended date-time with "Z" or a numeric offset (+HH:MM, +HHMM or +HH); seconds and
    // fraction optional; fraction digits beyond the seventh are dropped. Everything else is nullopt.
    static std::optional<DateTimeOffset> TryParse(std::string_view text);

  private:
    struct Unchecked {};
    constexpr DateTimeOffset(Unchecked, int64_t clockTicks, int offsetMinutes)
        : _clockTicks(clockTicks), _offsetMinutes(offsetMinutes) {}

    int64_t _clockTicks = 0;
    int _offsetMinutes = 0;
};

inline constexpr DateTimeOffset DateTimeOffset::MinValue{};
inline constexpr DateTimeOffset DateTimeOffset::MaxValue{DateTimeOffset::Unchecked{},
                                                         DateTimeOffset::MaxTicks, 0};

}  // namespace engine::time
