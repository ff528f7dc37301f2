// A headless frame of a steady scene allocates nothing. Counted through the sanitizer's allocation
// hook, which sees malloc and operator new alike, so the dev build checks it on every run.
#include <gtest/gtest.h>

#include <imgui.h>
#include "tests/support/AllocationHook.h"

#include <cstddef>

#include <glm/ext/matrix_transform.hpp>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderRuntime.h"

namespace engine::render {
namespace {

// Sixty warm-up frames let lists, meshes and UI buffers grow to their working size, then sixty
// more are counted. Code that allocates in each frame, or keeps growing, makes the count non-zero.
TEST(SteadyFrameTest, AHeadlessFrameOfASteadySceneAllocatesNothing) {
    // Without the hook there is no count to compare, so the test is skipped instead of passing
    // emptily.
    if (!test_support::InstallAllocationHook())
        GTEST_SKIP() << "allocations are counted in the sanitizer build";
    loop::FrameLoop loop({std::make_shared<loop::VirtualClock>(1.0 / 60)});
    loop::FrameLoop::CurrentGuard current(loop);
    RuntimeOptions options;
    options.Headless = true;
    RenderRuntime runtime(options);
    runtime.Attach(loop);

    const auto box = Primitives::Shared(PrimitiveKind::Box);
    Mesh cone;
    cone.SetDynamic(true);
    // Starts at 15, the largest size the collector asks for, so the resize there never needs more
    // capacity.
    std::vector<glm::vec3> rays(15, glm::vec3(0, 0, 5));
    Material solid;
    Material glass(ShaderKind::Unlit, {1, 1, 1, 0.5f});
    glass.SetTransparent(true);
    int frame = 0;
    auto scene = runtime.World().AddCollector([&](RenderList& list) {
        list.SetCamera(PerspectiveCamera{}.Data(0.5625f));
        list.AddLight(LightData{});
        for (int i = 0; i < 100; ++i) {
            list.Add(*box, i % 4 ? solid : glass,
                     glm::translate(glm::mat4(1), {i % 10, 0, 5 + (i + frame) % 7}));
        }
        // The size cycles through 13, 14 and 15, so the fan is refilled with a changing number of
        // points. The increment also moves the boxes of the next frame, whose z runs from 5 to 11.
        rays.resize(static_cast<std::size_t>(13 + frame++ % 3), glm::vec3(1, 0, 5));
        Primitives::FillFan(cone, {}, rays);
        list.Add(cone, glass, glm::mat4(1));
    });
    auto ui = loop.AddHandler(loop::Phase::Render, RenderOrder::Ui, [&] {
        ImDrawList* draw = runtime.Gui().BackgroundDrawList();
        for (int i = 0; i < 50; ++i) {
            draw->AddRectFilled({10.0f * i, 10}, {10.0f * i + 8, 30}, IM_COL32(255, 0, 0, 255));
            draw->AddText(runtime.Gui().UiFont(), 32, {10.0f * i, 40}, IM_COL32_WHITE, "PLAY");
        }
    });
    // A new tap on each even frame keeps presses and releases passing through the input while
    // allocations are counted.
    auto pointer = loop.AddHandler(loop::Phase::Update, [&] {
        if (loop.FrameCount() % 2 == 0) runtime.Script().Tap({100, 200});
    });

    loop.Run(60);
    test_support::StartCountingAllocations();
    loop.Run(60);
    EXPECT_EQ(test_support::StopCountingAllocations(), 0);
    // One hundred boxes plus the cone.
    EXPECT_EQ(runtime.Renderer().Stats().DrawCalls, 101u);
}

}  // namespace
}  // namespace engine::render
