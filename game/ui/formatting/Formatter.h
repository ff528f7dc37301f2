#pragma once

#include <string>
#include <string_view>

namespace qf {

// How whole numbers are grouped: digits in groups of GroupSize from the right, joined by
// GroupSeparator, with NegativeSign in front of negative numbers.
struct NumberFormat {
    int GroupSize = 3;
    std::string_view NegativeSign = "-";
    std::string_view GroupSeparator = ",";
};

// Every number, amount and duration the player sees goes through here, so all screens agree.
// Durations are rounded to the millisecond first; the leading unit of a timer counts the whole
// duration (62:05, 25:00:00, 25h) rather than dropping what exceeds it, and a negative duration
// shows as zero. NaN seconds throw std::invalid_argument and seconds beyond about 29 000 years
// std::overflow_error.
class Formatter {
  public:
    // Invariant grouping with a single space between the groups: 1 234 567.
    static constexpr NumberFormat SpaceSeparator{3, "-", " "};
    static constexpr NumberFormat Invariant{3, "-", ","};

    static std::string Coins(double amount, bool separateThousands, bool useIcon);
    // The time until the next life, or the "full" text when none is pending.
    static std::string LivesTimeLeft(double secondsLeft);
    // m:ss
    static std::string LevelTime(double seconds);
    // h:mm:ss
    static std::string LongTime(double seconds);
    static std::string EndsIn(double seconds);
    static std::string UnlocksIn(double seconds);
    // Whole hours and the letter h, after the watch icon when asked.
    static std::string ShorTime(double seconds, bool useIcon);
    static std::string YouCompletedLevelX(int level);
    static std::string LevelX(int level);
    static std::string DayX(int day);
    static std::string XAmount(int amount);
    static std::string AmountX(int amount);
    // "-" for no score yet.
    static std::string Score(double score);
    static std::string XoutY(int current, int target);
    static std::string Energy(double amount, bool useIcon);
    static std::string TimeGoal(double seconds);
    static std::string RevivePrice(double amount);
    static std::string PlusAmount(int value);
    // 0.125 gives 12%: halves go to the even neighbour.
    static std::string Percent(float progressValue);
    static std::string DoIt(int cost);
    static std::string AreaNumber(int number);

    // The shortest text that reads back as the same double, as invariant number formatting
    // writes it: 1234567, 2.5, 1E+15, 1E-05, NaN, ∞.
    static std::string PlainText(double value);
    // Rounded to a whole number (halves away from zero) and grouped.
    static std::string Grouped(double value, const NumberFormat& format);
    // The translation of `key` with every "{0}" replaced by `argument`. Nothing else in the
    // translation is special, so a stray brace shows as written.
    static std::string FillTemplate(std::string_view key, std::string_view argument);
};

}  // namespace qf
