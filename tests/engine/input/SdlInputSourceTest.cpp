/*
 * Feeds hand-built SDL events to an SdlInputSource and checks both what HandleEvent returns and
 * what reaches the Input behind it. True means the event was turned into input, false that it was
 * left alone. The tests call Input::Gather after the events and before reading the pointer or a
 * key, since Gather turns what was queued into the state of one frame.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine::input {
namespace {

// The default which of 0 stands for a real mouse. SDL_TOUCH_MOUSEID instead marks mouse events
// that SDL makes up from touches.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.x = x;
    event.button.y = y;
    event.button.button = button;
    event.button.which = which;
    return event;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.which = which;
    return event;
}

// Finger coordinates are fractions of the window from 0 to 1, while mouse events carry window
// points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

class SdlInputSourceTest : public ::testing::Test {
  protected:
    // Twice as many pixels as points on both axes, so a mouse at (100, 200) must come out at (200,
    // 400).
    SdlInputSourceTest() { source.SetWindowSize({540, 960}, {1080, 1920}); }

    // Must stay above source, which is constructed from it.
    Input input;
    SdlInputSource source{input};
};

TEST_F(SdlInputSourceTest, LeftMouseButtonIsThePointerInDrawablePixels) {
    EXPECT_TRUE(source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)));
    input.Gather();
    EXPECT_TRUE(input.Pointer().WentDown);
    EXPECT_EQ(input.Pointer().Position, glm::vec2(200, 400)) << "window points scale to pixels";
    EXPECT_TRUE(source.HandleEvent(Motion(110, 200)));
    EXPECT_TRUE(source.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 120, 210)));
    input.Gather();
    EXPECT_TRUE(input.Pointer().WentUp);
    EXPECT_EQ(input.Pointer().Position, glm::vec2(240, 420));
}

TEST_F(SdlInputSourceTest, OtherButtonsAndTouchSynthesisedMouseEventsAreIgnored) {
    EXPECT_FALSE(source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(
        source.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    EXPECT_FALSE(source.HandleEvent(Motion(1, 1, SDL_TOUCH_MOUSEID)));
    // Returning false is not enough: a rejected event must also leave nothing queued for the next
    // Gather.
    EXPECT_EQ(input.PendingCount(), 0u);
}

TEST_F(SdlInputSourceTest, OnlyTheFirstFingerDrivesThePointer) {
    EXPECT_TRUE(source.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)));
    EXPECT_FALSE(source.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f)));
    EXPECT_FALSE(source.HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f)));
    EXPECT_FALSE(source.HandleEvent(Motion(3, 3))) << "the mouse waits while a finger is down";
    input.Gather();
    // Finger 7 at (0.5, 0.25) of 1080 x 1920 pixels; finger 8 and the mouse have left no trace.
    EXPECT_EQ(input.Pointer().Position, glm::vec2(540, 480));
    EXPECT_TRUE(source.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)));
    EXPECT_FALSE(source.HandleEvent(Finger(SDL_FINGERUP, 8, 0.8f, 0.8f)));
    EXPECT_TRUE(source.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f)));
    input.Gather();
    EXPECT_TRUE(input.Pointer().WentUp);
    EXPECT_EQ(input.Pointer().Position, glm::vec2(540, 960));
    // Once lifted, another finger may take over.
    EXPECT_TRUE(source.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));
}

TEST_F(SdlInputSourceTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    EXPECT_TRUE(source.HandleEvent(Key(SDLK_ESCAPE)));
    input.Gather();
    EXPECT_TRUE(input.BackPressed());
    EXPECT_FALSE(source.HandleEvent(Key(SDLK_ESCAPE, 1))) << "auto-repeat is not another press";
    EXPECT_FALSE(source.HandleEvent(Key(SDLK_SPACE)));
    SDL_Event back = Key(SDLK_AC_BACK);
    // Key fills in only the keycode, so the scancode is added here.
    back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    EXPECT_TRUE(source.HandleEvent(back));
    input.Gather();
    EXPECT_TRUE(input.BackPressed());
    // A Gather with no new event ends the press, so it lasts one frame.
    input.Gather();
    EXPECT_FALSE(input.BackPressed());
}

TEST_F(SdlInputSourceTest, F1IsTheDebugKeyForOneFrame) {
    EXPECT_TRUE(source.HandleEvent(Key(SDLK_F1)));
    input.Gather();
    EXPECT_TRUE(input.DebugKeyPressed());
    EXPECT_FALSE(input.BackPressed());
    EXPECT_FALSE(source.HandleEvent(Key(SDLK_F1, 1)));
    input.Gather();
    EXPECT_FALSE(input.DebugKeyPressed());
}

}  // namespace
}  // namespace engine::input
