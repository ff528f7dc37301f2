/*
 * Checks the simulated screen: its default size, the parsing of inset text, the safe area worked
 * out from size and insets, and temporary overrides. Size and insets are shared static state,
 * which the tests change directly or through scoped objects. The fixture resets that state after
 * each test, so every test starts from the default 1080 by 1920 without insets.
 */
#include "engine/device/Screen.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine::device {
namespace {

class ScreenTest : public ::testing::Test {
  protected:
    ~ScreenTest() override { Screen::Reset(); }
};

TEST_F(ScreenTest, HeadlessIsAPortraitPhoneWithoutInsets) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1080, 1920}));
}

// Takes exactly four finite, non-negative numbers separated by commas, with spaces around them
// allowed. "1,2,3,4px" fails because text is left over after the last number.
TEST_F(ScreenTest, ParsesInsetsLeftTopRightBottom) {
    struct Case {
        const char* text;
        std::optional<SafeAreaInsets> expected;
    };
    const Case cases[] = {
        {"0,132,0,102", SafeAreaInsets{0, 132, 0, 102}},
        {"1.5, 2 ,3,4", SafeAreaInsets{1.5f, 2, 3, 4}},
        {"0,0,0,0", SafeAreaInsets{}},
        {"", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"1,2,,4", std::nullopt},
        {"1,2,3,", std::nullopt},
        {"1,-2,3,4", std::nullopt},
        {"1,2,3,4px", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"1;2;3;4", std::nullopt},
        {"1,2,3,nan", std::nullopt},
        {"1,2,inf,4", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto parsed = Screen::ParseInsets(c.text, &error);
        EXPECT_EQ(parsed, c.expected) << c.text;
        // The error text is filled exactly when parsing fails, so it stays empty for each accepted
        // row.
        EXPECT_EQ(error.empty(), c.expected.has_value()) << c.text << ": " << error;
    }
}

// The origin is at the bottom left, so y is the bottom inset and the top one only shortens the
// height. For 1080 by 1920 with 132 above and 102 below, y is 102 and the height is 1920 - 132 -
// 102 = 1686.
TEST_F(ScreenTest, SafeAreaIsTheScreenMinusTheInsetsFromTheBottomLeft) {
    struct Case {
        int width, height;
        SafeAreaInsets insets;
        ScreenRect expected;
    };
    const Case cases[] = {
        {1080, 1920, {0, 132, 0, 102}, {0, 102, 1080, 1686}},
        {1080, 2340, {10, 80, 20, 40}, {10, 40, 1050, 2220}},
        // Insets larger than the screen leave an empty area, not a negative one.
        {100, 100, {80, 80, 80, 80}, {80, 80, 0, 0}},
        // A minimised window.
        {0, 0, {0, 132, 0, 102}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        Screen::SetInsets(c.insets);
        EXPECT_EQ(Screen::SafeArea(), c.expected) << c.width << "x" << c.height;
    }
}

// Each override puts back what it found when its scope ends, so nested ones unwind in reverse
// order. Leaving out the insets means none: the tablet does not inherit the phone's.
TEST_F(ScreenTest, OverridesNestAndRestore) {
    Screen::SetInsets({0, 10, 0, 0});
    {
        Screen::Override phone(1170, 2532, {0, 141, 0, 102});
        EXPECT_EQ(Screen::Width(), 1170);
        {
            Screen::Override tablet(1536, 2048);
            EXPECT_EQ(Screen::Insets(), SafeAreaInsets{});
        }
        EXPECT_EQ(Screen::Height(), 2532);
        EXPECT_EQ(Screen::Insets(), (SafeAreaInsets{0, 141, 0, 102}));
    }
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Insets(), (SafeAreaInsets{0, 10, 0, 0}));
}

// A negative size is clamped to 0, while a negative or infinite inset throws and leaves the stored
// insets as they were.
TEST_F(ScreenTest, RejectsNegativeSizesAndInsets) {
    Screen::SetSize(-5, 10);
    EXPECT_EQ(Screen::Width(), 0);
    EXPECT_THROW(Screen::SetInsets({-1, 0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(Screen::SetInsets({0, std::numeric_limits<float>::infinity(), 0, 0}), std::invalid_argument);
    EXPECT_EQ(Screen::Insets(), SafeAreaInsets{});
}

}  // namespace
}  // namespace engine::device
