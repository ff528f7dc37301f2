/*
 * Feeds back-key events through the input system and counts what the service does with them: one
 * notice to its subscribers and one request to move the app to the background. Both counters are
 * raised by callbacks that the fixture installs. A frame has to gather the input before it ticks
 * the service, because the tick looks at what that frame gathered.
 */
#include <gtest/gtest.h>

#include "engine/device/AppBackground.h"
#include "engine/input/Input.h"
#include "engine/rx/Disposable.h"
#include "game/startup/pause/BackButtonService.h"

namespace qf {
namespace {

class BackButtonServiceTest : public ::testing::Test {
  protected:
    BackButtonServiceTest() {
        engine::device::AppBackground::SetHandler([this] { ++backgroundRequests; });
        subscription = service.OnBackButtonPressed()->Subscribe([this](engine::rx::Unit) { ++presses; });
    }
    // The handler is static and its lambda captures this fixture, so it must be cleared before the
    // fixture is gone.
    ~BackButtonServiceTest() override { engine::device::AppBackground::SetHandler(nullptr); }

    // One frame: input is gathered, then the container ticks the service.
    void Frame() {
        input.Gather();
        service.Tick();
    }

    engine::input::Input input;
    engine::input::Input::CurrentGuard guard{input};
    BackButtonService service;
    engine::rx::DisposablePtr subscription;
    int presses = 0;
    int backgroundRequests = 0;
};

TEST_F(BackButtonServiceTest, OnePressPublishesOnceAndMovesTheAppToTheBackgroundOnce) {
    Frame();
    EXPECT_EQ(presses, 0);
    input.Enqueue({engine::input::InputEventKind::Back});
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(backgroundRequests, 1);
    // A frame without new input must not count the earlier press again.
    Frame();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(backgroundRequests, 1);
}

TEST_F(BackButtonServiceTest, PressesInLaterFramesEachCount) {
    input.Enqueue({engine::input::InputEventKind::Back}, 0);
    // The second argument delays the event by frames, so the two presses arrive in different
    // frames and both lie within the four that are run.
    input.Enqueue({engine::input::InputEventKind::Back}, 2);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(backgroundRequests, 2);
}

TEST_F(BackButtonServiceTest, PointerInputIsNoBackKey) {
    input.Enqueue({engine::input::InputEventKind::PointerDown});
    Frame();
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(backgroundRequests, 0);
}

// Does not use the fixture, whose guard would make an input current. The assertion first confirms
// that no earlier test has left one behind.
TEST(BackButtonServiceWithoutInputTest, ARunWithoutInputHasNoBackKey) {
    ASSERT_FALSE(engine::input::Input::HasCurrent());
    BackButtonService service;
    EXPECT_NO_THROW(service.Tick());
}

}  // namespace
}  // namespace qf
