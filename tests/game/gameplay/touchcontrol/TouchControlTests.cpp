/*
 * Checks the touch joystick twice: first its model alone, then the authored joystick template
 * running in a scene with UI, container and frame loop. Test points have a bottom-left origin and
 * are flipped before they enter the input queue. The model tests gather input and call Tick
 * themselves, so they can look at the state between a call and the next tick. The scene tests send
 * each pointer event through one whole frame and then compare the base, the knob and the model's
 * direction. Both fixtures make their own screen and input current for as long as the fixture
 * lives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <glm/vec2.hpp>

#include "engine/device/Screen.h"
#include "engine/di/Context.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/gameplay/GameplayCoreComponents.h"
#include "game/gameplay/touchcontrol/ITouchControlModel.h"
#include "game/gameplay/touchcontrol/TouchControlInstaller.h"
#include "game/gameplay/touchcontrol/TouchControlModel.h"
#include "game/gameplay/touchcontrol/TouchControlView.h"
#include "game/ui/UiFrameworkComponents.h"
#include "tests/support/RecordingLogger.h"

namespace qf {
namespace {

using qf::testing::RecordingLogger;

// Must equal the height that both fixtures give their Screen override, or the flip in At lands on
// the wrong row.
constexpr float kScreenHeight = 1920;

// Compares each axis on its own with a tolerance of 0.0001; `what` names the failed quantity,
// since one test checks several vectors.
void ExpectNear(const glm::vec2& actual, const glm::vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// Input positions have their origin at the top left; the tests speak bottom left like the UI.
engine::input::InputEvent At(engine::input::InputEventKind kind, glm::vec2 bottomLeft) {
    // Only y is flipped: the bottom-left point (300, 500) on the 1920 high screen is queued as
    // (300, 1420).
    return {kind, {bottomLeft.x, kScreenHeight - bottomLeft.y}};
}

class TouchControlModelTest : public ::testing::Test {
  protected:
    // Puts the primary pointer at the screen point, as the frame's input gathering would.
    void Finger(glm::vec2 bottomLeft) {
        input.Enqueue(At(engine::input::InputEventKind::PointerMove, bottomLeft));
        // Enqueue only queues the event; without Gather the pointer would still be at its previous
        // point when the model is called next.
        input.Gather();
    }

    engine::device::Screen::Override screen{1080, 1920};
    engine::input::Input input;
    // Declared after the input it makes current, so it is destroyed first and the input never dies
    // while still current.
    engine::input::Input::CurrentGuard currentInput{input};
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    // Declared last because it is built from the logger and has to go before the input and screen
    // it works with.
    TouchControlModel model{logger};
};

struct DirectionCase {
    const char* name;
    // Finger movement from the point where the drag started, in screen pixels with y up.
    glm::vec2 offset;
    bool enabled;
    glm::vec2 direction;
};

// GoogleTest finds this overload by argument lookup and prints the case name on failure instead of
// the struct's raw bytes.
void PrintTo(const DirectionCase& test, std::ostream* stream) { *stream << test.name; }

class TouchControlDirectionTest : public TouchControlModelTest,
                                  public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(TouchControlDirectionTest, GivesTheUnitDirectionFromTheCentreToTheFinger) {
    const DirectionCase& test = GetParam();
    const glm::vec2 start{300, 500};
    // Set before the drag starts, because disabling during a drag would end it and clear the
    // centre.
    model.SetEnabled(test.enabled);
    Finger(start);
    model.StartDrag();
    Finger(start + test.offset);
    // The direction is worked out in Tick, so the second finger position has no effect on it until
    // this call.
    model.Tick();

    // These hold for the disabled case too: the drag and its centre are still tracked, and only
    // the direction and the input location stay at zero.
    EXPECT_TRUE(model.IsDragging());
    ASSERT_TRUE(model.Center()->Value().has_value());
    ExpectNear(*model.Center()->Value(), start, "centre");
    ExpectNear(model.Direction()->Value(), test.direction, "direction");
    ExpectNear(model.InputLocation()->Value(), test.enabled ? start + test.offset : glm::vec2(0),
               "input location");
}

// The direction has length one however far the finger goes: (-30, 40) is 50 long and gives (-0.6,
// 0.8), and a single pixel down already gives (0, -1). A finger held still has no length to divide
// by and must give zero.
INSTANTIATE_TEST_SUITE_P(Fingers, TouchControlDirectionTest,
                         ::testing::Values(DirectionCase{"heldStill", {0, 0}, true, {0, 0}},
                                           DirectionCase{"tenPixelsRight", {10, 0}, true, {1, 0}},
                                           DirectionCase{"threeHundredPixelsRight", {300, 0}, true, {1, 0}},
                                           DirectionCase{"upAndLeft", {-30, 40}, true, {-0.6f, 0.8f}},
                                           DirectionCase{"down", {0, -1}, true, {0, -1}},
                                           DirectionCase{"disabled", {300, 0}, false, {0, 0}}),
                         [](const ::testing::TestParamInfo<DirectionCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique within the suite.
                             return std::string(info.param.name);
                         });

TEST_F(TouchControlModelTest, StoppingClearsTheCentreAndTheDirectionFollowsAtTheNextTick) {
    Finger({100, 100});
    model.StartDrag();
    Finger({100, 300});
    model.Tick();
    ExpectNear(model.Direction()->Value(), {0, 1}, "while dragging");

    model.StopDrag();
    EXPECT_FALSE(model.IsDragging());
    EXPECT_FALSE(model.Center()->Value().has_value());
    // StopDrag clears the centre at once but leaves the last direction readable until the next
    // Tick.
    ExpectNear(model.Direction()->Value(), {0, 1}, "before the tick");
    model.Tick();
    ExpectNear(model.Direction()->Value(), {0, 0}, "after the tick");
}

TEST_F(TouchControlModelTest, ASecondStartKeepsTheFirstCentre) {
    Finger({100, 100});
    model.StartDrag();
    Finger({400, 100});
    // The finger is now 300 pixels to the right, so a second start that took a new centre would
    // show as (400, 100).
    model.StartDrag();
    ExpectNear(*model.Center()->Value(), {100, 100}, "centre");
}

TEST_F(TouchControlModelTest, DisablingEndsTheDragAndEnablingDoesNotResumeIt) {
    Finger({100, 100});
    model.StartDrag();
    model.SetEnabled(false);
    EXPECT_FALSE(model.IsDragging());
    EXPECT_FALSE(model.Center()->Value().has_value());
    model.SetEnabled(true);
    // The finger moves away from the old centre, so a drag that had resumed would give a direction
    // of (1, 0) instead of zero.
    Finger({300, 100});
    model.Tick();
    EXPECT_FALSE(model.IsDragging());
    ExpectNear(model.Direction()->Value(), {0, 0}, "direction");
}

TEST_F(TouchControlModelTest, StrengthIsNotImplementedAndTheLoggerIsTagged) {
    // The cast discards the result, as only the exception matters.
    EXPECT_THROW(static_cast<void>(model.Strength()), std::logic_error);
    EXPECT_EQ(logger->Tag(), "TouchControlModel");
}

// The authored joystick on an overlay canvas of a 1080×1920 screen, its model and presenter
// bound by the installer and ticked in the frame, and the pointer scripted through the input.
class TouchControlWorld : public ::testing::Test {
  protected:
    // The order matters: component types are registered before the template that uses them is
    // loaded, the view exists before it is bound, and the bindings stand before the context runs
    // and the model is resolved.
    TouchControlWorld() {
        engine::ui::RegisterUiComponents(&registry);
        RegisterUiFrameworkComponents(registry);
        RegisterGameplayCoreComponents(registry);
        // The library is global to the process, so sprites left by an earlier test would otherwise
        // carry over into this one.
        engine::ui::SpriteLibrary::Global().Clear();
        manager = std::make_unique<engine::scene::SceneManager>(
            loop, engine::scene::SceneManagerOptions{std::string(QF_SOURCE_DIR) + "/content", &registry});

        engine::scene::GameObject& canvas = manager->CreateGameObject("GameplayCanvas");
        canvas.AddComponent<engine::ui::RectTransform>();
        canvas.AddComponent<engine::ui::Canvas>();
        canvas.AddComponent<engine::ui::CanvasScaler>();
        const engine::scene::GameObject& joystick =
            manager->LoadTemplate("templates/gameplay/TouchControl.json");
        // The component is looked up on the root of the instance, which is parented to the canvas
        // so that it is laid out against the screen.
        view = manager->Instantiate(joystick, &canvas.GetTransform()).GetComponent<TouchControlView>();

        const auto& container = context.GetContainer();
        // The view belongs to its scene object, so the container gets a pointer that must not
        // delete it.
        container->Bind<TouchControlView>().FromInstance(detail::Unowned(*view));
        container->Bind<IDisposer>().FromInstance(std::static_pointer_cast<IDisposer>(scope));
        container->Bind<ILogger>().FromMethod(
            [](engine::di::Container&) { return std::make_shared<RecordingLogger>(); });
        context.AddInstaller(std::make_shared<TouchControlInstaller>());
        context.Run();
        model = container->Resolve<ITouchControlModel>();

        ui->Attach(loop);
        // The handler captures `this` and ticks the context in every Update phase, so it has to be
        // disposed before the context is.
        _ticks = loop.AddHandler(engine::loop::Phase::Update, [this] { context.Tick(); });
    }

    // Frame hooks go first so that no tick can reach what follows, then the scope and the context,
    // which still hold the view, and last the UI and the scenes that own it.
    ~TouchControlWorld() override {
        _ticks->Dispose();
        _inputHook->Dispose();
        scope->Dispose();
        context.Dispose();
        ui.reset();
        manager.reset();
    }

    // Each of these three runs exactly one frame, so the expectations after it see that event
    // fully handled.
    void Press(glm::vec2 point) { Frame(engine::input::InputEventKind::PointerDown, point); }
    void Move(glm::vec2 point) { Frame(engine::input::InputEventKind::PointerMove, point); }
    void Release(glm::vec2 point) { Frame(engine::input::InputEventKind::PointerUp, point); }

    // Relative to the widget's anchor and not in screen pixels, hence the subtraction of the
    // screen centre in the tests.
    glm::vec2 BasePosition() const { return view->Base().AnchoredPosition(); }
    glm::vec2 KnobPosition() const { return view->Knob().AnchoredPosition(); }

    engine::device::Screen::Override screen{1080, 1920};
    engine::scene::ComponentRegistry registry;
    engine::loop::FrameLoop loop{{std::make_shared<engine::loop::VirtualClock>(1.0 / 60)}};
    engine::loop::FrameLoop::CurrentGuard current{loop};
    engine::input::Input input;
    engine::input::Input::CurrentGuard currentInput{input};
    std::unique_ptr<engine::scene::SceneManager> manager;
    std::unique_ptr<engine::ui::UiSystem> ui = std::make_unique<engine::ui::UiSystem>();
    std::shared_ptr<Disposer> scope = std::make_shared<Disposer>();
    engine::di::Context context;
    // Points into the scene, so it is valid only until the manager is reset.
    TouchControlView* view = nullptr;
    std::shared_ptr<ITouchControlModel> model;

  private:
    void Frame(engine::input::InputEventKind kind, glm::vec2 point) {
        input.Enqueue(At(kind, point));
        loop.RunFrame();
    }

    // Initialised after the input and loop it uses and before the constructor body runs, so input
    // is hooked up ahead of the UI and the context tick.
    engine::rx::DisposablePtr _inputHook = input.Attach(loop);
    engine::rx::DisposablePtr _ticks;
};

TEST_F(TouchControlWorld, TheBaseRestsUntilTouched) {
    loop.RunFrame();
    ExpectNear(BasePosition(), view->DefaultAnchoredPosition(), "base");
    ExpectNear(KnobPosition(), {0, 0}, "knob");
    // The drag cases rely on this radius: their knob offsets are cut off at 160.
    EXPECT_FLOAT_EQ(view->Radius(), 160);
}

struct DragCase {
    const char* name;
    glm::vec2 offset;
    // Expected knob offset from the base, which is the finger's offset shortened to the radius
    // where it is longer.
    glm::vec2 knob;
    glm::vec2 direction;
};

void PrintTo(const DragCase& test, std::ostream* stream) { *stream << test.name; }

class TouchControlDragTest : public TouchControlWorld, public ::testing::WithParamInterface<DragCase> {};

// For the touch at (300, 500) the base is expected at (-240, -460) from the middle of the screen,
// and it must stay there while the finger moves.
TEST_P(TouchControlDragTest, TheBaseJumpsUnderTheFingerAndTheKnobFollowsUpToTheRim) {
    const DragCase& test = GetParam();
    const glm::vec2 touch{300, 500};
    Press(touch);
    // The touch area's pivot is the middle of the screen.
    ExpectNear(BasePosition(), touch - glm::vec2(540, 960), "base under the finger");
    ExpectNear(KnobPosition(), {0, 0}, "knob on the touch");

    Move(touch + test.offset);
    ExpectNear(BasePosition(), touch - glm::vec2(540, 960), "base stays");
    ExpectNear(KnobPosition(), test.knob, "knob");
    ExpectNear(model->Direction()->Value(), test.direction, "direction");

    // The frame that delivers the release also ticks the model, so the direction is back at zero
    // without a further frame.
    Release(touch + test.offset);
    ExpectNear(BasePosition(), view->DefaultAnchoredPosition(), "base back at rest");
    ExpectNear(KnobPosition(), {0, 0}, "knob back in the middle");
    ExpectNear(model->Direction()->Value(), {0, 0}, "direction after the release");
}

// (-300, 400) is 500 long, so the knob stops at 160 times (-0.6, 0.8), which is (-96, 128). An
// offset of exactly 160 is kept as it is.
INSTANTIATE_TEST_SUITE_P(Drags, TouchControlDragTest,
                         ::testing::Values(DragCase{"heldStill", {0, 0}, {0, 0}, {0, 0}},
                                           DragCase{"tenPixelsRight", {10, 0}, {10, 0}, {1, 0}},
                                           DragCase{"threeHundredPixelsRight", {300, 0}, {160, 0}, {1, 0}},
                                           DragCase{"onTheRim", {0, 160}, {0, 160}, {0, 1}},
                                           DragCase{"farUpAndLeft", {-300, 400}, {-96, 128}, {-0.6f, 0.8f}}),
                         [](const ::testing::TestParamInfo<DragCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(TouchControlWorld, ADisabledJoystickMovesItsBaseButSteersNothing) {
    model->SetEnabled(false);
    Press({700, 800});
    // The finger goes 200 pixels right, which would put an enabled knob on the rim at (160, 0).
    Move({900, 800});
    ExpectNear(BasePosition(), glm::vec2(700, 800) - glm::vec2(540, 960), "base under the finger");
    ExpectNear(KnobPosition(), {0, 0}, "knob");
    ExpectNear(model->Direction()->Value(), {0, 0}, "direction");
}

TEST_F(TouchControlWorld, HiddenWidgetsKeepWorking) {
    auto* baseImage = view->Base().GetComponent<engine::ui::Image>();
    auto* knobImage = view->Knob().GetComponent<engine::ui::Image>();
    // Hiding only takes the images' alpha to zero; the widgets must go on receiving the pointer,
    // as the drag below shows.
    view->SetTouchVisibility(false);
    EXPECT_FLOAT_EQ(baseImage->GetColor().a, 0);
    EXPECT_FLOAT_EQ(knobImage->GetColor().a, 0);

    Press({540, 960});
    Move({540, 1000});
    ExpectNear(model->Direction()->Value(), {0, 1}, "direction");

    view->SetTouchVisibility(true);
    EXPECT_FLOAT_EQ(baseImage->GetColor().a, 1);
    EXPECT_FLOAT_EQ(knobImage->GetColor().a, 1);
}

}  // namespace
}  // namespace qf
