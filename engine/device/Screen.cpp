#include "engine/device/Screen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace engine::device {

namespace {

struct State {
    int width = Screen::HeadlessWidth;
    int height = Screen::HeadlessHeight;
    SafeAreaInsets insets;
    float dpi = 160;
};

State& Shared() {
    static State state;
    return state;
}

// The finite test is needed as well as the sign test, since positive infinity is also >= 0.
bool ValidInset(float value) { return std::isfinite(value) && value >= 0; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Built by appending: GCC 12 warns falsely about "literal" + std::string at -O3.
std::string Quoted(std::string_view text) {
    std::string quoted(1, '\'');
    quoted.append(text).push_back('\'');
    return quoted;
}

}  // namespace

int Screen::Width() { return Shared().width; }
int Screen::Height() { return Shared().height; }
SafeAreaInsets Screen::Insets() { return Shared().insets; }
float Screen::Dpi() { return Shared().dpi; }

void Screen::SetDpi(float dpi) {
    if (!std::isfinite(dpi) || dpi <= 0) throw std::invalid_argument("The screen's dpi must be positive");
    Shared().dpi = dpi;
}

ScreenRect Screen::SafeArea() {
    const auto& state = Shared();
    const auto width = static_cast<float>(state.width);
    const auto height = static_cast<float>(state.height);
    const auto& insets = state.insets;
    ScreenRect rect;
    // Y starts at the bottom inset because the origin is at the bottom left: 1080×1920 with Top
    // 100 and Bottom 50 gives Y 50 and Height 1770. Insets wider than the screen collapse the size
    // to 0, so Left 600 and Right 600 on 1080 give X 600 and Width 0.
    rect.X = std::min(insets.Left, width);
    rect.Y = std::min(insets.Bottom, height);
    rect.Width = std::max(0.0f, width - insets.Left - insets.Right);
    rect.Height = std::max(0.0f, height - insets.Top - insets.Bottom);
    return rect;
}

void Screen::SetSize(int width, int height) {
    auto& state = Shared();
    state.width = std::max(0, width);
    state.height = std::max(0, height);
}

void Screen::SetInsets(SafeAreaInsets insets) {
    // All four are checked before the assignment, so a throw leaves the previous insets in place.
    if (!ValidInset(insets.Left) || !ValidInset(insets.Top) || !ValidInset(insets.Right) ||
        !ValidInset(insets.Bottom)) {
        throw std::invalid_argument("Safe-area insets must be finite and not negative");
    }
    Shared().insets = insets;
}

void Screen::Reset() { Shared() = State{}; }

std::optional<SafeAreaInsets> Screen::ParseInsets(std::string_view text, std::string* error) {
    auto fail = [error](std::string reason) -> std::optional<SafeAreaInsets> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    std::array<float, 4> values{};
    std::size_t count = 0;
    while (true) {
        const auto comma = text.find(',');
        const auto field = Trim(text.substr(0, comma));
        // Stops a fifth field before it could be written past the end of the array.
        if (count == values.size()) return fail("expected four numbers L,T,R,B");
        float value = 0;
        const auto* end = field.data() + field.size();
        const auto [ptr, ec] = std::from_chars(field.data(), end, value);
        // The whole field must be consumed, so "12px" fails although from_chars reads the 12.
        if (field.empty() || ec != std::errc{} || ptr != end)
            return fail(Quoted(field).append(" is not a number"));
        // from_chars also accepts "inf" and "nan", which are turned down here.
        if (!ValidInset(value)) return fail(Quoted(field).append(" is not a non-negative number"));
        values[count++] = value;
        if (comma == std::string_view::npos) break;
        // After a trailing comma the rest is empty, so "1,2,3," fails on an empty field.
        text.remove_prefix(comma + 1);
    }
    if (count != values.size()) return fail("expected four numbers L,T,R,B");
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

Screen::Override::Override(int width, int height, SafeAreaInsets insets)
    : _width(Screen::Width()), _height(Screen::Height()), _insets(Screen::Insets()) {
    Screen::SetSize(width, height);
    Screen::SetInsets(insets);
}

Screen::Override::~Override() {
    // Writes the fields directly: the saved values came from this state, and a destructor must not
    // throw as SetInsets can.
    auto& state = Shared();
    state.width = _width;
    state.height = _height;
    state.insets = _insets;
}

}  // namespace engine::device
