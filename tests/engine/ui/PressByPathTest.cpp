/*
 * Checks pressing a widget by its scene path and driving the same button with queued input events.
 * A press by path goes through hit testing, so its result tells apart the widget asked for, the
 * object hit and the object clicked. The last test takes the longer way, from the input queue
 * through the frame loop to the UI.
 */
#include "engine/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

using testing::ClickCounter;
using testing::UiFixture;

class PressByPathTest : public UiFixture {
  protected:
    PressByPathTest() {
        scene::GameObject& canvas = MakeCanvas();
        scene::GameObject& panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        play = MakeButton("PlayButton", panel, {540, 600}).GetComponent<Button>();
        // The label stretches over the whole button and catches touches, so it is in front
        // wherever the button is pressed.
        scene::GameObject& label = MakeRect("Label", play->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        label.AddComponent<Text>().SetText("PLAY");
    }

    // Not owned: it points at a component of the scene.
    Button* play = nullptr;
};

TEST_F(PressByPathTest, PressesTheWidgetThroughHitTesting) {
    ClickCounter clicks(*play);
    const PressResult result = PressByPath("Canvas/Panel/PlayButton", *ui, *manager);
    EXPECT_EQ(result.Target, &play->GetGameObject());
    EXPECT_EQ(result.Clicked, &play->GetGameObject());
    EXPECT_TRUE(result.Reached);
    EXPECT_EQ(clicks.Count(), 1);

    // The label on top takes the hit and passes the click to its button.
    const PressResult label = PressByPath("Canvas/Panel/PlayButton/Label");
    EXPECT_EQ(label.Hit, label.Target);
    EXPECT_TRUE(label.Reached);
    EXPECT_EQ(clicks.Count(), 2);
}

TEST_F(PressByPathTest, ABlockerOnTopKeepsThePressFromTheWidget) {
    ClickCounter clicks(*play);
    scene::GameObject& overlay = MakeCanvas("Overlay", 10);
    scene::GameObject& blocker = MakeBlocker(overlay);
    // A blocked press is reported in the result and does not throw.
    const PressResult result = PressByPath("Canvas/Panel/PlayButton");
    EXPECT_EQ(result.Hit, &blocker);
    EXPECT_EQ(result.Clicked, nullptr);
    EXPECT_FALSE(result.Reached);
    EXPECT_EQ(clicks.Count(), 0);
}

// Here there is nothing to press, so the call throws instead of returning a result with Reached
// false.
TEST_F(PressByPathTest, UnknownOrInactivePathsAreErrors) {
    EXPECT_THROW(PressByPath("Canvas/Panel/Missing"), std::invalid_argument);
    play->GetGameObject().SetActive(false);
    EXPECT_THROW(PressByPath("Canvas/Panel/PlayButton"), std::invalid_argument);
}

TEST_F(PressByPathTest, ScriptedInputClicksThroughTheFrameLoop) {
    input::Input input;
    // Declared after the input it refers to, so it is released first.
    input::Input::CurrentGuard currentInput(input);
    auto inputHook = input.Attach(loop);
    ui->Attach(loop);
    ClickCounter clicks(*play);

    // Input positions have their origin at the top left.
    const glm::vec2 centre = ScreenCenterOf(play->GetGameObject());
    // Flips y against the 1920 screen height: 600 from the bottom becomes 1320 from the top.
    const glm::vec2 topLeft{centre.x, 1920 - centre.y};
    input.Enqueue({input::InputEventKind::PointerDown, topLeft});
    // The trailing 1 holds the release back by one frame, so the first frame ends with the button
    // pressed and the second brings the click.
    input.Enqueue({input::InputEventKind::PointerUp, topLeft}, 1);
    loop.RunFrame();
    EXPECT_EQ(play->CurrentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(clicks.Count(), 0);
    loop.RunFrame();
    EXPECT_EQ(clicks.Count(), 1);
    EXPECT_EQ(play->CurrentSelectionState(), SelectionState::Normal);

    // Down and up inside one frame is a tap too.
    input.Enqueue({input::InputEventKind::PointerDown, topLeft});
    input.Enqueue({input::InputEventKind::PointerUp, topLeft});
    loop.RunFrame();
    EXPECT_EQ(clicks.Count(), 2);
    // The loop belongs to the fixture and outlives the local input, so both hooks are taken off
    // before the test returns.
    ui->Detach();
    inputHook->Dispose();
}

}  // namespace
}  // namespace engine::ui
