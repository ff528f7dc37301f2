/*
 * Drives a headless render runtime through a frame loop and checks collectors, scripted input,
 * ImGui frames, background requests and screen insets. Attach() connects the runtime to the loop;
 * after that loop.Run(n) advances n frames on a virtual clock of 1/60 second, so nothing depends
 * on real time. Collectors fill a render list in each frame, and the renderer's statistics show
 * what became of it. Detach() hands background requests back to the default handler.
 */
#include "engine/render/RenderRuntime.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <glm/ext/matrix_transform.hpp>

#include "engine/device/AppBackground.h"
#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"

namespace engine::render {
namespace {

class HeadlessRuntimeTest : public ::testing::Test {
  protected:
    HeadlessRuntimeTest() { runtime.Attach(loop); }

    static RuntimeOptions Headless() {
        RuntimeOptions options;
        options.Headless = true;
        return options;
    }

    // Declaration order matters here: the loop is built first, then made current, then the runtime
    // is created. Destruction runs in reverse, so the runtime goes while the loop still exists.
    loop::FrameLoop loop{{std::make_shared<loop::VirtualClock>(1.0 / 60)}};
    loop::FrameLoop::CurrentGuard current{loop};
    RenderRuntime runtime{Headless()};
};

TEST_F(HeadlessRuntimeTest, DrawsWhatTheCollectorsOfferEveryFrame) {
    EXPECT_TRUE(runtime.IsHeadless());
    EXPECT_EQ(&RenderWorld::Current(), &runtime.World());
    const auto box = Primitives::Shared(PrimitiveKind::Box);
    Material material;
    int collected = 0;
    auto camera =
        runtime.World().AddCollector([](RenderList& list) { list.SetCamera(PerspectiveCamera{}.Data(1)); });
    auto boxes = runtime.World().AddCollector([&](RenderList& list) {
        ++collected;
        list.Add(*box, material, glm::translate(glm::mat4(1), {0, 0, 5}));
        list.Add(*box, material, glm::translate(glm::mat4(1), {0, 0, 6}));
    });
    loop.Run(3);
    // Each collector runs once per frame. Frames adds up to 3, while DrawCalls describes the
    // latest frame alone: 2, not 6.
    EXPECT_EQ(collected, 3);
    EXPECT_EQ(runtime.Renderer().Stats().Frames, 3u);
    EXPECT_EQ(runtime.Renderer().Stats().DrawCalls, 2u);

    boxes->Dispose();
    // The camera collector is still registered, so this frame has a camera but no items.
    loop.Run(1);
    EXPECT_EQ(collected, 3);
    EXPECT_EQ(runtime.Renderer().Stats().DrawCalls, 0u);
}

TEST_F(HeadlessRuntimeTest, AThrowingCollectorIsLoggedAndTheOthersStillRun) {
    device::ScopedConsoleCapture console;
    int later = 0;
    auto failing =
        runtime.World().AddCollector([](RenderList&) { throw std::runtime_error("broken renderer"); }, 0);
    auto fine = runtime.World().AddCollector([&](RenderList&) { ++later; }, 1);
    loop.Run(2);
    // Two frames give two calls, so the exception stopped neither the other collector nor the
    // following frame.
    EXPECT_EQ(later, 2);
    EXPECT_TRUE(console.Contains(device::ConsoleKind::Error, {"broken renderer"}));
}

TEST_F(HeadlessRuntimeTest, RefusesAScreenshotWithAClearMessage) {
    device::ScopedConsoleCapture console;
    // The refusal is immediate: the result, the status and the log entry are all there without a
    // single frame having run.
    EXPECT_FALSE(runtime.RequestScreenshot("out.png", 120));
    EXPECT_EQ(runtime.Screenshot(), ScreenshotStatus::Failed);
    EXPECT_TRUE(console.Contains(device::ConsoleKind::Error, {"out.png", "headless", "no renderer"}));
}

TEST_F(HeadlessRuntimeTest, ScriptedPointerReachesTheInputInTheInputPhase) {
    EXPECT_EQ(&input::Input::Current(), &runtime.Input());
    bool sawDown = false;
    // Hooks at the default order of the Input phase read the gathered state.
    auto reader =
        loop.AddHandler(loop::Phase::Input, [&] { sawDown = sawDown || runtime.Input().Pointer().WentDown; });
    // One tap spans two frames: the press arrives in the first and the release in the second, at
    // the same position. WentDown marks the change, so the handler latches it in sawDown.
    runtime.Script().Tap({100, 200});
    loop.Run(1);
    EXPECT_TRUE(sawDown);
    EXPECT_TRUE(runtime.Input().Pointer().Held);
    loop.Run(1);
    EXPECT_TRUE(runtime.Input().Pointer().WentUp);
    EXPECT_EQ(runtime.Input().Pointer().Position, glm::vec2(100, 200));
}

TEST_F(HeadlessRuntimeTest, MovingToTheBackgroundPausesTheLoop) {
    // The counter is static and may hold requests from earlier tests, so it is reset before it is
    // compared.
    device::AppBackground::ResetDefaultRequestCount();
    device::AppBackground::MoveToBackground();
    EXPECT_TRUE(loop.IsPaused());
    // Zero shows that the attached runtime took the request in place of the default handler.
    EXPECT_EQ(device::AppBackground::DefaultRequestCount(), 0);
    runtime.Detach();
    // The first request left the loop paused; it is resumed so that the next check can tell
    // whether the second request pauses it again.
    loop.SetPaused(false);
    device::AppBackground::MoveToBackground();
    EXPECT_FALSE(loop.IsPaused()) << "detached, the default handler is back";
    EXPECT_EQ(device::AppBackground::DefaultRequestCount(), 1);
}

TEST_F(HeadlessRuntimeTest, HeadlessImGuiFramesSpanTheScreen) {
    device::Screen::Override screen(720, 1280);
    bool drew = false;
    auto ui = loop.AddHandler(loop::Phase::Render, RenderOrder::Ui, [&] {
        // A failed ASSERT leaves only this lambda, so drew stays false and the check after the run
        // fails as well.
        ASSERT_NE(runtime.Gui().BackgroundDrawList(), nullptr);
        drew = true;
    });
    loop.Run(2);
    EXPECT_TRUE(drew);
    EXPECT_FALSE(runtime.Gui().InFrame());
    EXPECT_EQ(ImGui::GetIO().DisplaySize.x, 720);
}

TEST(RenderRuntimeOptionsTest, SafeAreaInsetsApplyForTheRuntimesLifetime) {
    const auto before = device::Screen::Insets();
    {
        RuntimeOptions options;
        options.Headless = true;
        options.SafeArea = device::SafeAreaInsets{0, 132, 0, 102};
        RenderRuntime runtime(options);
        // The insets take 102 from one end of the height and 132 from the other: the area starts
        // at y = 102 and is 1920 - 132 - 102 = 1686 high.
        EXPECT_EQ(device::Screen::SafeArea(), (device::ScreenRect{0, 102, 1080, 1920 - 132 - 102}));
    }
    // The inner block has destroyed the runtime by now, and with it the insets it applied.
    EXPECT_EQ(device::Screen::Insets(), before);
}

}  // namespace
}  // namespace engine::render
