/*
 * Turns numbers and durations into display strings by appending to one growing string. The
 * file-local helpers do the digit work: ToDuration splits seconds into clock units for the timers,
 * AppendPlain and AppendGrouped write doubles, and AppendInteger writes whole numbers. The public
 * methods combine these with icons, translated terms and separators, and those with a translated
 * sentence pass their finished number through FillTemplate. No state is kept between calls.
 */
#include "game/ui/formatting/Formatter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/localization/LocalizationManager.h"
#include "game/ui/formatting/InlineSprites.h"
#include "game/ui/formatting/LocalizedTerms.h"
#include "game/ui/formatting/TermKeys.h"

namespace qf {

namespace {

// The largest duration a tick count of 100 ns in 64 bits holds, in milliseconds.
constexpr double kMaxMilliseconds = 922337203685477.0;

// The total fields count the whole duration, while minutes and seconds are remainders from 0 to
// 59. For 90000 seconds totalHours is 25, totalMinutes is 1500, and both remainders are 0.
struct Duration {
    std::int64_t totalHours = 0;
    std::int64_t totalMinutes = 0;
    int minutes = 0;
    int seconds = 0;
};

// Adding half a millisecond away from zero and then truncating rounds to the nearest millisecond,
// so 59.9996 s becomes 60000 ms and reads as a full minute. Whole seconds are then cut, not
// rounded: 59.9 s still gives 59.
Duration ToDuration(double seconds) {
    // NaN needs its own test because it compares false with both limits below and would otherwise
    // reach the integer cast.
    if (std::isnan(seconds)) throw std::invalid_argument("Durations cannot be NaN seconds");
    const double milliseconds = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
    // The range is tested while the value is still a double, since casting one that does not fit
    // into 64 bits is undefined. Infinite input ends here too.
    if (milliseconds > kMaxMilliseconds || milliseconds < -kMaxMilliseconds)
        throw std::overflow_error("The duration is too long");
    const auto whole = static_cast<std::int64_t>(milliseconds);
    Duration duration;
    if (whole <= 0) return duration;
    const std::int64_t totalSeconds = whole / 1000;
    duration.seconds = static_cast<int>(totalSeconds % 60);
    duration.totalMinutes = totalSeconds / 60;
    duration.minutes = static_cast<int>(duration.totalMinutes % 60);
    duration.totalHours = duration.totalMinutes / 60;
    return duration;
}

template <class Integer>
void AppendInteger(std::string& text, Integer value) {
    // A 64-bit integer needs at most 20 characters with its sign, so the conversion cannot run out
    // of room. to_chars writes no terminator, which is why the append stops at result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

// Expects 0 to 99; a larger or negative value would yield characters that are not digits. Callers
// pass the minute and second remainders of a Duration.
void AppendTwoDigits(std::string& text, int value) {
    text.push_back(static_cast<char>('0' + value / 10));
    text.push_back(static_cast<char>('0' + value % 10));
}

std::string IntegerText(long long value) {
    std::string text;
    AppendInteger(text, value);
    return text;
}

// Non-finite values read as invariant formatting writes them.
bool AppendNonFinite(std::string& text, double value) {
    if (std::isnan(value)) {
        text.append("NaN");
        return true;
    }
    if (std::isinf(value)) {
        if (value < 0) text.push_back('-');
        text.append("\u221E");
        return true;
    }
    return false;
}

void AppendPlain(std::string& text, double value) {
    if (AppendNonFinite(text, value)) return;
    // Catches negative zero as well, which compares equal to zero and so loses its sign.
    if (value == 0) {
        text.push_back('0');
        return;
    }
    // The shortest round-trip digits, then laid out the invariant way: plain notation for
    // decimal exponents from -4 to 14, else d.dddE+XX.
    char buffer[40];
    // Scientific form gives the digits and the exponent separately, whatever the size of the
    // value: 1234.5 arrives as 1.2345e+03, leaving digits "12345" and exponent 3 for the layout
    // below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t ePosition = scientific.find('e');
    std::string_view mantissa = scientific.substr(0, ePosition);
    // The exponent text carries an explicit sign, such as "+03", which atoi accepts. The temporary
    // string supplies the terminator that the view lacks.
    const int exponent = std::atoi(std::string(scientific.substr(ePosition + 1)).c_str());
    const bool negative = mantissa.front() == '-';
    if (negative) mantissa.remove_prefix(1);
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.') digits.push_back(c);
    }
    if (negative) text.push_back('-');
    if (exponent >= 15 || exponent < -4) {
        text.push_back(digits.front());
        if (digits.size() > 1) text.append(".").append(digits, 1);
        text.append(exponent < 0 ? "E-" : "E+");
        const int magnitude = std::abs(exponent);
        // Pads the exponent to at least two digits, so 0.00001 gives "1E-05".
        if (magnitude < 10) text.push_back('0');
        AppendInteger(text, magnitude);
        return;
    }
    if (exponent < 0) {
        // An exponent of -3 puts two zeros after the point: 0.0025 has digits "25" and becomes
        // "0.0025".
        text.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
        return;
    }
    // The count of digits before the decimal point. 1200 has digits "12" and exponent 3, so two
    // zeros are added to reach four; 2.5 has digits "25" and exponent 0, so the point goes after
    // the first.
    const auto integerDigits = static_cast<std::size_t>(exponent + 1);
    if (digits.size() <= integerDigits) {
        text.append(digits).append(integerDigits - digits.size(), '0');
    } else {
        text.append(digits, 0, integerDigits).append(".").append(digits, integerDigits);
    }
}

void AppendGrouped(std::string& text, double value, const NumberFormat& format) {
    if (AppendNonFinite(text, value)) return;
    // Rounding comes before the sign test, so -0.4 becomes negative zero, which is not below zero,
    // and prints as "0" without a sign.
    const double rounded = std::round(value);
    // The largest double has 309 digits in fixed notation, so every finite value fits.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(rounded), std::chars_format::fixed, 0);
    const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (rounded < 0) text.append(format.NegativeSign);
    // A group size of zero or less puts all digits in one group. There is at least one digit, so
    // the remainder below never divides by zero.
    const std::size_t group =
        format.GroupSize > 0 ? static_cast<std::size_t>(format.GroupSize) : digits.size();
    // The leftmost group takes the leftover digits: seven digits in threes start with one, as in
    // 1,234,567. With six digits the remainder is 0 and the head becomes a full group, which
    // avoids a leading separator.
    std::size_t head = digits.size() % group;
    if (head == 0) head = group;
    text.append(digits.substr(0, head));
    for (std::size_t at = head; at < digits.size(); at += group) {
        text.append(format.GroupSeparator).append(digits.substr(at, group));
    }
}

// Uses the total minutes, not the remainder, because no hours are shown: 3725 seconds gives
// "62:05".
std::string MinutesAndSeconds(double seconds) {
    const Duration duration = ToDuration(seconds);
    std::string text;
    AppendInteger(text, duration.totalMinutes);
    text.push_back(':');
    AppendTwoDigits(text, duration.seconds);
    return text;
}

}  // namespace

std::string Formatter::PlainText(double value) {
    std::string text;
    AppendPlain(text, value);
    return text;
}

std::string Formatter::Grouped(double value, const NumberFormat& format) {
    std::string text;
    AppendGrouped(text, value, format);
    return text;
}

std::string Formatter::FillTemplate(std::string_view key, std::string_view argument) {
    constexpr std::string_view placeholder = "{0}";
    const std::string translation = engine::localization::LocalizationManager::Shared().GetTranslation(key);
    std::string text;
    text.reserve(translation.size() + argument.size());
    std::size_t from = 0;
    // Only the translation is searched, and the search resumes after each placeholder, so an
    // argument that itself contains "{0}" is inserted as it is and cannot cause endless
    // replacement.
    for (std::size_t at = translation.find(placeholder); at != std::string::npos;
         at = translation.find(placeholder, from)) {
        text.append(translation, from, at - from).append(argument);
        from = at + placeholder.size();
    }
    text.append(translation, from);
    return text;
}

std::string Formatter::Coins(double amount, bool separateThousands, bool useIcon) {
    std::string text = useIcon ? InlineSprites::Coin() : std::string();
    if (separateThousands) {
        AppendGrouped(text, amount, SpaceSeparator);
    } else {
        AppendPlain(text, amount);
    }
    return text;
}

std::string Formatter::LivesTimeLeft(double secondsLeft) {
    // Zero, negative and NaN all fail this comparison and give the full text, so NaN never reaches
    // the throwing conversion. A positive time under half a millisecond still shows "0:00".
    return secondsLeft > 0 ? LevelTime(secondsLeft) : LocalizedTerms::full();
}

std::string Formatter::LevelTime(double seconds) { return MinutesAndSeconds(seconds); }

std::string Formatter::LongTime(double seconds) {
    const Duration duration = ToDuration(seconds);
    std::string text;
    AppendInteger(text, duration.totalHours);
    text.push_back(':');
    AppendTwoDigits(text, duration.minutes);
    text.push_back(':');
    AppendTwoDigits(text, duration.seconds);
    return text;
}

std::string Formatter::EndsIn(double seconds) {
    return FillTemplate(TermKeys::timer_ends_in, LongTime(seconds));
}

std::string Formatter::UnlocksIn(double seconds) {
    return FillTemplate(TermKeys::timer_unlocks_in, LongTime(seconds));
}

// Started hours are cut off, not rounded up: 5399 seconds gives "1h", and anything that rounds to
// less than an hour gives "0h".
std::string Formatter::ShorTime(double seconds, bool useIcon) {
    const Duration duration = ToDuration(seconds);
    std::string text = useIcon ? InlineSprites::Watch() : std::string();
    AppendInteger(text, duration.totalHours);
    text.push_back('h');
    return text;
}

std::string Formatter::YouCompletedLevelX(int level) {
    return FillTemplate(TermKeys::you_completed_level_x, IntegerText(level));
}

std::string Formatter::LevelX(int level) { return FillTemplate(TermKeys::level_x, IntegerText(level)); }

std::string Formatter::DayX(int day) { return FillTemplate(TermKeys::day_x, IntegerText(day)); }

// Appending rather than "x" + text: g++ 12 warns falsely (-Wrestrict) on a literal prepended to
// a temporary string.
std::string Formatter::XAmount(int amount) {
    std::string text = "x";
    AppendInteger(text, amount);
    return text;
}

std::string Formatter::AmountX(int amount) { return IntegerText(amount) + "x"; }

std::string Formatter::Score(double score) {
    // The test is on the unrounded score, so 0.4 passes it and shows as "0", not as a dash.
    if (score <= 0) return "-";
    return Grouped(score, Invariant);
}

std::string Formatter::XoutY(int current, int target) {
    std::string text = IntegerText(current);
    text.push_back('/');
    AppendInteger(text, target);
    return text;
}

std::string Formatter::Energy(double amount, bool useIcon) {
    std::string text = useIcon ? InlineSprites::Energy() : std::string();
    AppendPlain(text, amount);
    return text;
}

std::string Formatter::TimeGoal(double seconds) { return InlineSprites::Watch() + " " + LevelTime(seconds); }

std::string Formatter::RevivePrice(double amount) {
    return Coins(amount, false, true) + "\n" + LocalizedTerms::revive_play_on();
}

std::string Formatter::PlusAmount(int value) {
    std::string text = "+";
    AppendInteger(text, value);
    return text;
}

std::string Formatter::Percent(float progressValue) {
    const float hundredths = progressValue * 100.0f;
    // nearbyint keeps the default rounding mode: halves go to the even neighbour.
    std::string text = PlainText(std::nearbyint(static_cast<double>(hundredths)));
    text.push_back('%');
    return text;
}

std::string Formatter::DoIt(int cost) { return "Do It  " + InlineSprites::Decoration() + IntegerText(cost); }

std::string Formatter::AreaNumber(int number) { return "Area " + IntegerText(number); }

}  // namespace qf
