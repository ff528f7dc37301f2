#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::time {

// A signed duration in 100-nanosecond ticks, the resolution the savegame stores.
class TimeSpan {
  public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    // The double forms round to the nearest tick; NaN or a result beyond the range throws.
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr int64_t Ticks() const { return _ticks; }

    // Components truncate toward zero, so all of them carry the sign of the span.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    // Arithmetic throws std::overflow_error instead of wrapping.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    TimeSpan Duration() const { return _ticks < 0 ? -*this : *this; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

    // [-][d.]hh:mm:ss[.fffffff]: days only when non-zero, seven fraction digits only when non-zero.
    std::string ToString() const;
    // Accepts [-]d, [-][d.]h:mm, [-][d.]h:mm:ss and [-][d.]h:mm:ss.f (1-7 digits), hours 0-23,
    // minutes and seconds 0-59; anything else, or a value beyond the range, is nullopt.
    static std::optional<TimeSpan> TryParse(std::string_view text);

  private:
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}

    int64_t _ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero = TimeSpan::FromTicks(0);
inline constexpr TimeSpan TimeSpan::MinValue = TimeSpan::FromTicks(INT64_MIN);
inline constexpr TimeSpan TimeSpan::MaxValue = TimeSpan::FromTicks(INT64_MAX);

inline TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }

}  // namespace engine::time
