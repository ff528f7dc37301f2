/*
 * Builds, combines, prints and parses durations held as signed 64-bit tick counts. The factories
 * taking doubles and the scaling operators all pass through RoundToTicks, where a double becomes
 * ticks, while addition and subtraction stay in integers with overflow checks. ToString and
 * TryParse work on an unsigned magnitude and handle the sign separately, because the minimum value
 * has no positive signed counterpart. Arithmetic reports failure by throwing, parsing by returning
 * nullopt.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>
#include <stdexcept>

namespace engine::time {

namespace {

// 2^63 as a double: the first value that no longer fits in the tick counter.
constexpr double TickLimit = 9223372036854775808.0;
// Comes to 10,675,199 whole days, which is why TryParse reads up to eight digits for the first
// number.
constexpr uint64_t MaxDays = static_cast<uint64_t>(INT64_MAX / TimeSpan::TicksPerDay);

int64_t RoundToTicks(double ticks) {
    if (std::isnan(ticks)) throw std::invalid_argument("A time span cannot be made from NaN.");
    // Halves round away from zero: 0.5 becomes 1 tick and -0.5 becomes -1.
    const double rounded = std::round(ticks);
    // The bounds are uneven because -2^63 fits in int64_t and 2^63 does not. The test must precede
    // the cast, which is undefined for values out of range; infinities fail here too.
    if (!(rounded >= -TickLimit && rounded < TickLimit))
        throw std::overflow_error("The time span is too long.");
    return static_cast<int64_t>(rounded);
}

TimeSpan FromUnits(double value, int64_t ticksPerUnit) {
    // For example, 1.5 ms times 10,000 ticks gives 15,000 ticks.
    return TimeSpan::FromTicks(RoundToTicks(value * static_cast<double>(ticksPerUnit)));
}

uint64_t Magnitude(int64_t ticks) {
    // Negating INT64_MIN directly would overflow. Adding 1 first gives 2^63 - 1 after negation,
    // and the final unsigned + 1 restores 2^63.
    return ticks < 0 ? static_cast<uint64_t>(-(ticks + 1)) + 1 : static_cast<uint64_t>(ticks);
}

// The value must be below 100; ToString passes remainders of 24 and 60.
void AppendTwoDigits(std::string& out, uint64_t value) {
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

// Reads 1..maxDigits decimal digits.
bool ReadNumber(std::string_view text, size_t& pos, size_t maxDigits, uint64_t& value) {
    const size_t start = pos;
    value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // One digit too many fails the whole read instead of being left for the caller: "123" with
        // a limit of 2 is rejected. The position has moved by then, so callers give up on false.
        if (pos - start == maxDigits) return false;
        value = value * 10 + static_cast<uint64_t>(text[pos] - '0');
        ++pos;
    }
    return pos > start;
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromUnits(milliseconds, TicksPerMillisecond);
}
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromUnits(seconds, TicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromUnits(minutes, TicksPerMinute); }
TimeSpan TimeSpan::FromHours(double hours) { return FromUnits(hours, TicksPerHour); }
TimeSpan TimeSpan::FromDays(double days) { return FromUnits(days, TicksPerDay); }

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_add_overflow(_ticks, other._ticks, &result))
        throw std::overflow_error("The time span is too long.");
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    int64_t result = 0;
    if (__builtin_sub_overflow(_ticks, other._ticks, &result))
        throw std::overflow_error("The time span is too long.");
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-() const {
    // Duration relies on this check as well, so it throws for MinValue.
    if (_ticks == INT64_MIN) throw std::overflow_error("The minimum time span has no negation.");
    return TimeSpan(-_ticks);
}

TimeSpan TimeSpan::operator*(double factor) const {
    // The count passes through double, which holds every tick exactly only up to 2^53, about 28.5
    // years; longer spans can shift by some ticks even with a factor of 1.
    return TimeSpan(RoundToTicks(static_cast<double>(_ticks) * factor));
}

TimeSpan TimeSpan::operator/(double divisor) const {
    // A zero divisor needs no test of its own: a non-zero span becomes infinite and throws
    // overflow_error, and a zero span becomes NaN and throws invalid_argument.
    return TimeSpan(RoundToTicks(static_cast<double>(_ticks) / divisor));
}

std::string TimeSpan::ToString() const {
    const uint64_t magnitude = Magnitude(_ticks);
    const uint64_t days = magnitude / TicksPerDay;
    const uint64_t hours = magnitude / TicksPerHour % 24;
    const uint64_t minutes = magnitude / TicksPerMinute % 60;
    const uint64_t seconds = magnitude / TicksPerSecond % 60;
    const uint64_t fraction = magnitude % TicksPerSecond;

    std::string out;
    // The longest text is a sign, eight day digits, a dot, hh:mm:ss, a dot and seven fraction
    // digits: 26 characters.
    out.reserve(26);
    if (_ticks < 0) out.push_back('-');
    if (days != 0) {
        out += std::to_string(days);
        out.push_back('.');
    }
    AppendTwoDigits(out, hours);
    out.push_back(':');
    AppendTwoDigits(out, minutes);
    out.push_back(':');
    AppendTwoDigits(out, seconds);
    if (fraction != 0) {
        out.push_back('.');
        char digits[7];
        uint64_t rest = fraction;
        // Filling from the right keeps leading zeros: 50,000 ticks print as "0050000".
        for (int i = 6; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        out.append(digits, 7);
    }
    return out;
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++pos;

    // What the first number means depends on the character after it: the end of the text or a dot
    // makes it days, a colon makes it hours. "36" is 36 days, and "1.2:03" is 1 day, 2 hours and 3
    // minutes.
    uint64_t first = 0;
    if (!ReadNumber(text, pos, 8, first)) return std::nullopt;

    uint64_t days = 0;
    uint64_t hours = 0;
    uint64_t minutes = 0;
    uint64_t seconds = 0;
    uint64_t fraction = 0;
    if (pos == text.size()) {
        days = first;
    } else {
        if (text[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadNumber(text, pos, 2, hours)) return std::nullopt;
        } else {
            // Stops values such as "100:00"; 24 to 99 pass here and fail the range check below.
            if (first > 99) return std::nullopt;
            hours = first;
        }
        // Hours must be followed by minutes, so "1.5" is rejected and not read as a day and a
        // half.
        if (pos == text.size() || text[pos] != ':') return std::nullopt;
        ++pos;
        if (!ReadNumber(text, pos, 2, minutes)) return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, 2, seconds)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                const size_t start = pos;
                if (!ReadNumber(text, pos, 7, fraction)) return std::nullopt;
                // Scales a short fraction to ticks: ".25" reads as 25 from two digits and becomes
                // 2,500,000.
                for (size_t digits = pos - start; digits < 7; ++digits) fraction *= 10;
            }
        }
        if (pos != text.size()) return std::nullopt;
    }
    // The day bound keeps the sum below inside 64 unsigned bits; the exact limit is checked after.
    if (days > MaxDays || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;

    const uint64_t magnitude = days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                               seconds * TicksPerSecond + fraction;
    // The negative side reaches one tick further than the positive side.
    const uint64_t limit = negative ? static_cast<uint64_t>(INT64_MAX) + 1 : static_cast<uint64_t>(INT64_MAX);
    if (magnitude > limit) return std::nullopt;
    if (!negative) return TimeSpan(static_cast<int64_t>(magnitude));
    // A magnitude of 2^63 cannot be made by negating a positive int64_t, so the constant is
    // returned.
    if (magnitude == limit) return MinValue;
    return TimeSpan(-static_cast<int64_t>(magnitude));
}

}  // namespace engine::time
