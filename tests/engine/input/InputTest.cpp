/*
 * Queues scripted events into an Input and checks what it reports frame by frame. The fixture
 * attaches the Input to a FrameLoop on a virtual clock, so running a frame gathers the events that
 * are due, and the tests read pointer, back and scroll state once the frame is over. ScriptedInput
 * writes into the same Input, and its delays count frames, which makes the timing exact. The last
 * test needs no loop and checks how guards pick the current Input.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/device/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"

namespace engine::input {
namespace {

class InputTest : public ::testing::Test {
  protected:
    InputTest() { attached = input.Attach(loop); }

    // One letter per frame: d(own), u(p), h(eld), - (none of them).
    std::string Frame() {
        loop.RunFrame();
        std::string state;
        const auto& pointer = input.Pointer();
        if (pointer.WentDown) state += 'd';
        if (pointer.WentUp) state += 'u';
        if (pointer.Held) state += 'h';
        // The back key adds a b after the pointer letters, so one string covers both kinds of
        // input.
        if (input.BackPressed()) state += 'b';
        return state.empty() ? "-" : state;
    }

    std::vector<std::string> Frames(int count) {
        std::vector<std::string> states;
        for (int i = 0; i < count; ++i) states.push_back(Frame());
        return states;
    }

    loop::FrameLoop loop{{std::make_shared<loop::VirtualClock>(1.0 / 60)}};
    Input input;
    ScriptedInput script{input};
    // Declared last and so destroyed first, while the loop and the input it ties together still
    // exist.
    rx::DisposablePtr attached;
};

using States = std::vector<std::string>;

TEST_F(InputTest, EdgesLastOneFrameAndHeldLastsUntilRelease) {
    struct Case {
        const char* name;
        std::function<void(ScriptedInput&)> play;
        States expected;
    };
    const Case cases[] = {
        {"tap",
         [](ScriptedInput& s) {
             s.Tap({10, 10});
         },
         {"dh", "u", "-"}},
        {"press and hold",
         [](ScriptedInput& s) {
             s.Down({10, 10});
             // Delay 0 means the next frame to run, so a delay of 3 lands in the fourth: dh, h, h,
             // then u.
             s.Up({10, 10}, 3);
         },
         {"dh", "h", "h", "u", "-"}},
        {"down and up in one frame",
         [](ScriptedInput& s) {
             s.Down({10, 10});
             // Both edges show although the pointer is no longer held when the frame ends, so a
             // press shorter than a frame is not lost.
             s.Up({10, 10});
         },
         {"du", "-"}},
        {"a second down while held is no new press",
         [](ScriptedInput& s) {
             s.Down({10, 10});
             s.Down({20, 20}, 1);
             s.Up({20, 20}, 2);
         },
         {"dh", "h", "u", "-"}},
        {"an up without a press is ignored",
         [](ScriptedInput& s) {
             s.Up({10, 10});
         },
         {"-", "-"}},
        {"back key", [](ScriptedInput& s) { s.PressBack(1); }, {"-", "b", "-"}},
        {"drag",
         [](ScriptedInput& s) {
             // Three frames of drag put the up in the fourth frame, together with the arrival at
             // the end point.
             s.Drag({0, 0}, {30, 0}, 3);
         },
         {"dh", "h", "h", "u", "-"}},
    };
    for (const auto& c : cases) {
        // The cases share one Input, so what the previous one left behind has to go first.
        input.Reset();
        c.play(script);
        EXPECT_EQ(Frames(static_cast<int>(c.expected.size())), c.expected) << c.name;
        // Nothing may remain queued, or the expected states would have stopped short of the
        // script's end.
        EXPECT_EQ(input.PendingCount(), 0u) << c.name;
    }
}

TEST_F(InputTest, PositionAndDeltaFollowTheLastEventOfTheFrame) {
    script.Drag({100, 500}, {160, 440}, 3);
    Frame();
    EXPECT_EQ(input.Pointer().Position, glm::vec2(100, 500));
    EXPECT_EQ(input.Pointer().DownPosition, glm::vec2(100, 500));
    Frame();
    // The path of (60, -60) over 3 frames moves (20, -20) a frame, so the second frame is at (120,
    // 480) and the fourth at (160, 440).
    EXPECT_EQ(input.Pointer().Position, glm::vec2(120, 480));
    EXPECT_EQ(input.Pointer().Delta, glm::vec2(20, -20));
    Frame();
    Frame();
    EXPECT_EQ(input.Pointer().Position, glm::vec2(160, 440));
    EXPECT_EQ(input.Pointer().DownPosition, glm::vec2(100, 500));
    Frame();
    EXPECT_EQ(input.Pointer().Delta, glm::vec2(0, 0));
}

TEST_F(InputTest, EventsQueuedDuringAFrameArriveInTheNextOnes) {
    std::vector<bool> downs;
    // A reader after the gather in the Input phase, as the UI is.
    auto reader = loop.AddHandler(loop::Phase::Input, [&] { downs.push_back(input.Pointer().WentDown); });
    auto writer = loop.AddHandler(loop::Phase::Update, [&] {
        // The count is already 1 in the first frame's Update, and that frame's gather is over, so
        // the down waits for frame 2.
        if (loop.FrameCount() == 1) script.Down({1, 1});
    });
    Frames(3);
    EXPECT_EQ(downs, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, ScrollSumsWithinAFrame) {
    script.Scroll({0, 1});
    script.Scroll({0, 2});
    Frame();
    EXPECT_EQ(input.ScrollDelta(), glm::vec2(0, 3));
    Frame();
    EXPECT_EQ(input.ScrollDelta(), glm::vec2(0, 0));
}

TEST_F(InputTest, ResetLetsGoAndDropsWhatIsQueued) {
    script.Down({5, 5});
    script.Up({5, 5}, 4);
    Frame();
    input.Reset();
    EXPECT_FALSE(input.Pointer().Held);
    // The up was due in the fifth frame. Six more frames pass that point without a letter, so
    // Reset drops the queue and reports no release edge either.
    EXPECT_EQ(Frames(6), (States{"-", "-", "-", "-", "-", "-"}));
}

TEST_F(InputTest, RejectsNegativeDelaysAndDragsWithoutFrames) {
    EXPECT_THROW(input.Enqueue({InputEventKind::PointerDown, {}}, -1), std::invalid_argument);
    EXPECT_THROW(script.Drag({0, 0}, {1, 1}, 0), std::invalid_argument);
}

TEST_F(InputTest, BottomLeftPositionsFlipAgainstTheScreen) {
    device::Screen::Override screen(1080, 1920);
    script.Down({100, 300});
    Frame();
    // Only y flips, against the overridden height: 1920 - 300 = 1620.
    EXPECT_EQ(input.PointerPositionBottomLeft(), glm::vec2(100, 1620));
    EXPECT_EQ(Input::ToBottomLeft({0, 0}, 800), glm::vec2(0, 800));
}

TEST(InputCurrentTest, GuardsNestAndThrowWithoutOne) {
    EXPECT_FALSE(Input::HasCurrent());
    EXPECT_THROW(Input::Current(), std::logic_error);
    Input outer;
    Input inner;
    {
        Input::CurrentGuard first(outer);
        {
            Input::CurrentGuard second(inner);
            EXPECT_EQ(&Input::Current(), &inner);
        }
        EXPECT_EQ(&Input::Current(), &outer);
    }
    EXPECT_FALSE(Input::HasCurrent());
}

}  // namespace
}  // namespace engine::input
