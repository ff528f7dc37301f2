#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::device {

// Distances in pixels from each screen edge that notches and home indicators cover.
struct SafeAreaInsets {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    bool operator==(const SafeAreaInsets&) const = default;
};

// A rectangle in screen pixels, origin at the bottom left like the safe area the game expects.
struct ScreenRect {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;

    bool operator==(const ScreenRect&) const = default;
};

// The screen the game draws to: the window's drawable size when windowed, a portrait phone
// (1080×1920) when headless. The window reports resizes here; tests and --safe-area set insets.
// Main thread only.
class Screen {
  public:
    static constexpr int HeadlessWidth = 1080;
    static constexpr int HeadlessHeight = 1920;

    static int Width();
    static int Height();
    static SafeAreaInsets Insets();
    // Dots per inch; 160 (one pixel per density-independent unit) unless set.
    static float Dpi();
    // The screen minus the insets, never negative in size.
    static ScreenRect SafeArea();

    // Negative sizes count as 0 (a minimised window reports 0×0).
    static void SetSize(int width, int height);
    // Throws std::invalid_argument for a negative or non-finite inset.
    static void SetInsets(SafeAreaInsets insets);
    // Throws std::invalid_argument for a value that is not finite and positive.
    static void SetDpi(float dpi);
    // Back to the headless phone without insets.
    static void Reset();

    // "L,T,R,B": four non-negative numbers. Nullopt with the reason in `error` otherwise.
    static std::optional<SafeAreaInsets> ParseInsets(std::string_view text, std::string* error = nullptr);

    // Sets size and insets for its lifetime, then puts the previous ones back.
    class Override {
      public:
        Override(int width, int height, SafeAreaInsets insets = {});
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

      private:
        int _width;
        int _height;
        SafeAreaInsets _insets;
    };
};

}  // namespace engine::device
