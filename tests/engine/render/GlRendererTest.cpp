// These tests draw for real and need a display; CI runs them under Xvfb (engine_render.xvfb_gl).
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/device/AppBackground.h"
#include "engine/device/Clipboard.h"
#include "engine/device/UrlOpener.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/DashedRing.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRuntime.h"

namespace engine::render {
namespace {

using Pixels = std::vector<std::uint8_t>;

// Wide enough to hold the negative marker that At returns for a pixel off the frame.
struct Rgb {
    int r, g, b;
};

// Takes y counted upwards from the bottom, while the buffer stores the top row first with four
// bytes to a pixel. In a 180 x 320 frame, pixel (2, 2) is in row 317, at byte (317 * 180 + 2) * 4
// = 228248.
Rgb At(const Pixels& pixels, glm::ivec2 size, int x, int yFromBottom) {
    if (x < 0 || yFromBottom < 0 || x >= size.x || yFromBottom >= size.y) {
        ADD_FAILURE() << "pixel " << x << "," << yFromBottom << " is off the " << size.x << "x" << size.y
                      << " frame";
        // Far from any real colour, so a comparison with the expected colour fails too and nothing
        // is read outside the buffer.
        return {-1000, -1000, -1000};
    }
    const int row = size.y - 1 - yFromBottom;
    const auto offset =
        (static_cast<std::size_t>(row) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
    return {pixels[offset], pixels[offset + 1], pixels[offset + 2]};
}

// Compares channel by channel, with some slack for rounding in the graphics driver. A difference
// equal to the tolerance still passes.
bool Near(Rgb a, Rgb b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

constexpr Rgb kClear{0, 0, 0};

// Renders real frames and keeps a copy of the last one. A test sets the camera, lights, ambient or
// postProcessing, adds its own collector and calls loop.Run; in each frame the camera hook hands
// those fields to the render list, and the read-back hook then fills pixels and size. Both are
// therefore meaningful only after a first Run.
class GlRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping leaves SetUp at once with runtime still null. The test body is not run, but
        // TearDown is, and it copes with empty pointers.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        RuntimeOptions options;
        options.Window.Size = {180, 320};
        options.Window.Title = "Quiet Floors test";
        runtime = std::make_unique<RenderRuntime>(options);
        if (runtime->IsHeadless()) GTEST_SKIP() << "no OpenGL 3.3 window";
        runtime->Attach(loop);
        camera.ClearColor = {0, 0, 0, 1};
        cameraHook = runtime->World().AddCollector([this](RenderList& list) {
            // Asks the renderer because the size member is still zero during the first frame and
            // would make the aspect ratio 0 / 0.
            const glm::ivec2 size = runtime->Renderer().DrawableSize();
            CameraData data = camera.Data(static_cast<float>(size.x) / static_cast<float>(size.y));
            data.PostProcessing = postProcessing;
            list.SetCamera(data);
            list.SetAmbient(ambient);
            for (const auto& light : lights) list.AddLight(light);
        });
        // Runs as the last thing before the frame is presented, so scene and interface are both in
        // the picture. After a buffer swap the contents could no longer be relied on.
        readBack = loop.AddHandler(loop::Phase::Render, RenderOrder::Present - 1,
                                   [this] { ASSERT_TRUE(runtime->Renderer().ReadPixels(pixels, size)); });
    }

    void TearDown() override {
        // The hooks go first because their callbacks use the runtime.
        readBack.reset();
        cameraHook.reset();
        runtime.reset();
    }

    // Turns the view from +z to straight down. World +z then points up on the screen, which tests
    // that pick pixels off the centre depend on.
    void LookDownFrom(float height) {
        camera.Position = {0, height, 0};
        camera.Rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    }

    // Usable only after a frame has run, since it divides by size. A point that cannot be
    // projected fails the test and yields (0, 0).
    glm::ivec2 ScreenOf(glm::vec3 world) {
        const auto point = WorldToScreenPoint(
            camera.Data(static_cast<float>(size.x) / static_cast<float>(size.y)), world, glm::vec2(size));
        EXPECT_TRUE(point);
        return point ? glm::ivec2(*point) : glm::ivec2(0);
    }

    // Must stay above the guard that is constructed from it.
    loop::FrameLoop loop;
    loop::FrameLoop::CurrentGuard current{loop};
    std::unique_ptr<RenderRuntime> runtime;
    PerspectiveCamera camera;
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    std::vector<LightData> lights;
    bool postProcessing = false;
    rx::DisposablePtr cameraHook;
    rx::DisposablePtr readBack;
    Pixels pixels;
    glm::ivec2 size{0, 0};
};

TEST_F(GlRendererTest, DrawsALitBoxOverTheClearColour) {
    camera.Position = {0, 0, -3};
    LightData sun;
    sun.Direction = {0.3f, -1, 0.6f};
    lights.push_back(sun);
    const Mesh box = Primitives::Box();
    Material material(ShaderKind::Lit, {0.9f, 0.5f, 0.2f, 1});
    // Tilted and turned so that three faces of the box are visible at once.
    const glm::mat4 model = glm::mat4_cast(glm::quat(glm::radians(glm::vec3(-30, 40, 0))));
    // The collector refers to the mesh, material and matrix by reference in every frame, so they
    // must outlive each Run.
    auto draw = runtime->World().AddCollector([&](RenderList& list) { list.Add(box, material, model); });
    loop.Run(2);
    ASSERT_EQ(size, runtime->Renderer().DrawableSize());
    EXPECT_EQ(runtime->Renderer().Stats().DrawCalls, 1u);
    EXPECT_TRUE(Near(At(pixels, size, 2, 2), kClear));
    const Rgb centre = At(pixels, size, size.x / 2, size.y / 2);
    EXPECT_FALSE(Near(centre, kClear));
    // Three faces in view, each lit differently.
    std::set<int> shades;
    std::size_t covered = 0;
    // Samples every second pixel on both axes, a quarter of the frame. The limit below asks for a
    // twentieth of those samples: 720 for a 180 x 320 frame.
    for (int y = 0; y < size.y; y += 2) {
        for (int x = 0; x < size.x; x += 2) {
            const Rgb pixel = At(pixels, size, x, y);
            if (Near(pixel, kClear)) continue;
            ++covered;
            // Groups the red channel into bands of eight, so that slight rounding differences
            // within a face don't count as separate shades.
            shades.insert(pixel.r / 8);
        }
    }
    EXPECT_GT(covered, static_cast<std::size_t>(size.x * size.y / 4 / 20));
    EXPECT_GE(shades.size(), 3u);
}

TEST_F(GlRendererTest, PostProcessingDarkensTheCornersAndLeavesTheCentre) {
    const Mesh quad = Primitives::Make(PrimitiveKind::Quad);
    Material white(ShaderKind::Unlit, {1, 1, 1, 1});
    auto draw = runtime->World().AddCollector(
        [&](RenderList& list) { list.Add(quad, white, glm::scale(glm::mat4(1), glm::vec3(10))); });
    // From this height the enlarged quad fills the whole frame. The corner is white without
    // post-processing, so any darkening there comes from the effect.
    LookDownFrom(1);
    loop.Run(1);
    EXPECT_FALSE(runtime->Renderer().Stats().PostProcessed);
    EXPECT_TRUE(Near(At(pixels, size, 1, 1), {255, 255, 255}));
    postProcessing = true;
    loop.Run(1);
    EXPECT_TRUE(runtime->Renderer().Stats().PostProcessed);
    EXPECT_TRUE(Near(At(pixels, size, size.x / 2, size.y / 2), {255, 255, 255}));
    // The corner must lose more than a third of its brightness, while the centre stays within 6 of
    // full white.
    EXPECT_LT(At(pixels, size, 1, 1).r, 160);
}

TEST_F(GlRendererTest, TheQualityLevelCapsTheLightsThatReachTheShaders) {
    const Mesh quad = Primitives::Make(PrimitiveKind::Quad);
    Material grey(ShaderKind::Lit, {0.5f, 0.5f, 0.5f, 1});
    auto draw = runtime->World().AddCollector(
        [&](RenderList& list) { list.Add(quad, grey, glm::scale(glm::mat4(1), glm::vec3(10))); });
    LightData down;
    down.Direction = {0, -1, 0};
    // Dim light on a grey surface leaves room for the second sun to show; near white the
    // difference would be clipped.
    down.Intensity = 0.4f;
    lights = {down, down};
    LookDownFrom(1);
    QualitySettings::SetQualityLevel(0);
    loop.Run(1);
    const int low = At(pixels, size, size.x / 2, size.y / 2).r;
    // The last index is the best level. Nothing but the level changes between the two frames, so
    // it alone explains the difference in brightness.
    QualitySettings::SetQualityLevel(static_cast<int>(QualitySettings::Levels().size()) - 1);
    loop.Run(1);
    const int high = At(pixels, size, size.x / 2, size.y / 2).r;
    EXPECT_GT(high, low + 20) << "the cheapest level lights with one sun, the best with both";
}

TEST_F(GlRendererTest, OneSidedQuadShowsOnlyItsUpperSide) {
    const Mesh quad = Primitives::Make(PrimitiveKind::Quad);
    Material red(ShaderKind::Unlit, {1, 0, 0, 1});
    auto draw = runtime->World().AddCollector([&](RenderList& list) { list.Add(quad, red, glm::mat4(1)); });
    LookDownFrom(1);
    loop.Run(1);
    EXPECT_TRUE(Near(At(pixels, size, size.x / 2, size.y / 2), {255, 0, 0}));
    // From below, the back face is culled.
    camera.Position = {0, -1, 0};
    camera.Rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    loop.Run(1);
    EXPECT_TRUE(Near(At(pixels, size, size.x / 2, size.y / 2), kClear));
    // The collector adds the same material again in each frame, so the change shows in the next
    // one without registering anything anew.
    red.SetDoubleSided(true);
    loop.Run(1);
    EXPECT_TRUE(Near(At(pixels, size, size.x / 2, size.y / 2), {255, 0, 0}));
}

TEST_F(GlRendererTest, TransparentItemsBlendOverOpaqueOnesWhateverTheSubmissionOrder) {
    const Mesh quad = Primitives::Make(PrimitiveKind::Quad);
    Material blue(ShaderKind::Unlit, {0, 0, 1, 1});
    Material glass(ShaderKind::Unlit, {1, 0, 0, 0.5f});
    glass.SetTransparent(true);
    Material glassBehind(ShaderKind::Unlit, {0, 1, 0, 0.5f});
    glassBehind.SetTransparent(true);
    // Submitted in the reverse of the order needed: the nearest glass first and the opaque quad
    // last. Drawn as given, the blue quad would not be beneath the glass when it blends.
    auto draw = runtime->World().AddCollector([&](RenderList& list) {
        list.Add(quad, glass, glm::translate(glm::mat4(1), {0, 0.2f, 0}));
        list.Add(quad, glassBehind, glm::translate(glm::mat4(1), {0, 0.1f, 0}));
        list.Add(quad, blue, glm::mat4(1));
    });
    LookDownFrom(1);
    loop.Run(1);
    // Blue, then green at half, then red at half on top.
    EXPECT_TRUE(Near(At(pixels, size, size.x / 2, size.y / 2), {128, 64, 64}, 8));
}

TEST_F(GlRendererTest, DashedRingLeavesGapsBetweenItsDashes) {
    const Mesh quad = Primitives::Make(PrimitiveKind::Quad);
    Material ring(ShaderKind::DashedRing, {1, 1, 1, 1});
    DashedRingParameters dashes;
    dashes.SegmentCount = 6;
    dashes.SegmentSpacing = 1.0f / 6;  // half of each period
    dashes.LineWidth = 0.1f;
    dashes.Radius = 0.35f;
    dashes.ApplyTo(ring);
    auto draw = runtime->World().AddCollector([&](RenderList& list) { list.Add(quad, ring, glm::mat4(1)); });
    LookDownFrom(2);
    loop.Run(1);
    // The line extends outwards from Radius, so its middle lies at 0.35 + 0.05 = 0.4.
    const float middle = dashes.Radius + dashes.LineWidth / 2;
    int onDash = 0, inGap = 0;
    for (int i = 0; i < 24; ++i) {
        // Samples are 15° apart, four to each 60° period. The shift of 7.5° keeps them away from
        // multiples of 15°, where a dash edge would make the result a matter of rounding.
        const float angle = glm::radians(15.0f * static_cast<float>(i) + 7.5f);
        const glm::vec2 uv(0.5f + middle * std::cos(angle), 0.5f + middle * std::sin(angle));
        // The quad spans -0.5 to 0.5 in x and z, so texture coordinate (0.5, 0.5) is the world
        // origin.
        const glm::ivec2 pixel = ScreenOf({uv.x - 0.5f, 0, uv.y - 0.5f});
        // The wide tolerance counts the faint fringe of a smoothed edge as dark.
        const bool lit = !Near(At(pixels, size, pixel.x, pixel.y), kClear, 40);
        // Checks the shader's pixels against the same ring computed on the CPU.
        if (DashedRingCovers(dashes, uv)) {
            onDash += lit;
        } else {
            inGap += lit;
        }
    }
    // Half of the 24 samples fall on dashes. The two counts together reject both a ring without
    // gaps and one that isn't drawn at all.
    EXPECT_EQ(onDash, 12);
    EXPECT_EQ(inGap, 0);
    EXPECT_TRUE(Near(At(pixels, size, size.x / 2, size.y / 2), kClear)) << "the ring's middle is empty";
}

TEST_F(GlRendererTest, DynamicMeshReusesItsBuffersOnceGrown) {
    // The allocation counters are read from the concrete renderer; the cast throws if the runtime
    // uses another kind.
    auto& renderer = dynamic_cast<GlRenderer&>(runtime->Renderer());
    Mesh fan;
    fan.SetDynamic(true);
    Material material(ShaderKind::Unlit, {0, 1, 0, 1});
    material.SetDoubleSided(true);
    std::vector<glm::vec3> outer;
    int frame = 0;
    auto draw = runtime->World().AddCollector([&](RenderList& list) {
        outer.clear();
        // Cycles through 13, 14 and 15 rays, so the mesh both grows and shrinks from frame to
        // frame.
        const int rays = 13 + frame++ % 3;
        for (int i = 0; i < rays; ++i) {
            // Dividing by rays - 1 puts the first ray at -40° and the last at exactly 40°; 13 rays
            // are about 6.7° apart.
            const float angle =
                glm::radians(-40.0f + 80.0f * static_cast<float>(i) / static_cast<float>(rays - 1));
            outer.push_back({std::sin(angle), 0, std::cos(angle)});
        }
        Primitives::FillFan(fan, {}, outer);
        list.Add(fan, material, glm::mat4(1));
    });
    LookDownFrom(2);
    loop.Run(5);
    // Five frames have gone through all three sizes, so the buffers are as large as they will need
    // to be.
    const auto settled = renderer.BufferAllocations();
    loop.Run(30);
    EXPECT_EQ(renderer.BufferAllocations(), settled);
    EXPECT_EQ(renderer.CachedMeshes(), 1u);
    // The fan opens towards +z, which is up on the screen, so the sample is taken above the
    // centre.
    EXPECT_TRUE(Near(At(pixels, size, size.x / 2, size.y / 2 + size.y / 8), {0, 255, 0}));
}

TEST_F(GlRendererTest, ImGuiDrawsOverTheScene) {
    auto ui = loop.AddHandler(loop::Phase::Render, RenderOrder::Ui, [this] {
        runtime->Gui().BackgroundDrawList()->AddRectFilled({10, 10}, {60, 40}, IM_COL32(255, 255, 0, 255));
        runtime->Gui().BackgroundDrawList()->AddText(runtime->Gui().UiFont(), 24, {10, 100}, IM_COL32_WHITE,
                                                     "PLAY");
    });
    loop.Run(2);
    // Draw-list coordinates start at the top left.
    EXPECT_TRUE(Near(At(pixels, size, 30, size.y - 1 - 20), {255, 255, 0}));
    // Counts bright pixels in the area of the text rather than comparing glyph shapes, which keeps
    // the check independent of how the font is rasterised.
    int bright = 0;
    for (int y = 100; y < 124; ++y) {
        for (int x = 10; x < 80; ++x) bright += At(pixels, size, x, size.y - 1 - y).r > 128;
    }
    EXPECT_GT(bright, 20) << "the text's glyphs";
}

TEST_F(GlRendererTest, DrawListImagesShowTheirTexture) {
    // Four identical RGBA texels, so texture filtering cannot alter the colour when the image is
    // stretched.
    const std::vector<std::uint8_t> magenta = {255, 0, 255, 255, 255, 0, 255, 255,
                                               255, 0, 255, 255, 255, 0, 255, 255};
    void* texture = runtime->Gui().CreateTexture(magenta, {2, 2});
    auto ui = loop.AddHandler(loop::Phase::Render, RenderOrder::Ui, [&] {
        runtime->Gui().BackgroundDrawList()->AddImage(texture, {20, 20}, {60, 60});
    });
    loop.Run(1);
    EXPECT_TRUE(Near(At(pixels, size, 40, size.y - 1 - 40), {255, 0, 255}));
    // The handler still refers to this texture, so no frame may run after it is destroyed.
    runtime->Gui().DestroyTexture(texture);
}

TEST_F(GlRendererTest, ScreenshotOfTheRequestedFrameIsANonBlankPng) {
    // The process id keeps test runs in progress at the same time from sharing a file.
    const auto file =
        std::filesystem::temp_directory_path() / ("qf-screenshot-" + std::to_string(::getpid()) + ".png");
    // A file left by an earlier run would defeat the check below that nothing has been written
    // yet.
    std::filesystem::remove(file);
    camera.Position = {0, 0, -3};
    lights.push_back(LightData{});
    const Mesh box = Primitives::Box();
    Material material(ShaderKind::Lit, {0.2f, 0.6f, 0.9f, 1});
    const glm::mat4 model = glm::mat4_cast(glm::quat(glm::radians(glm::vec3(-30, 40, 0))));
    auto draw = runtime->World().AddCollector([&](RenderList& list) { list.Add(box, material, model); });
    // Asks for the third frame: still pending after two, written during the next.
    ASSERT_TRUE(runtime->RequestScreenshot(file, 3));
    loop.Run(2);
    EXPECT_EQ(runtime->Screenshot(), ScreenshotStatus::Pending);
    EXPECT_FALSE(std::filesystem::exists(file));
    loop.Run(1);
    ASSERT_EQ(runtime->Screenshot(), ScreenshotStatus::Written);

    int width = 0, height = 0, channels = 0;
    // Forces four channels, so the decoded image has the same layout as the pixels read back.
    std::uint8_t* image = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(glm::ivec2(width, height), size);
    // The PNG's top row is the frame's top row.
    const Pixels png(image, image + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(image);
    // PNG is lossless and both copies come from the same frame, so they must agree byte for byte.
    EXPECT_EQ(png, pixels);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < png.size(); i += 4) {
        // Packs red, green and blue into one number to count distinct colours; a blank picture
        // would have just one.
        colours.insert(static_cast<std::uint32_t>(png[i]) << 16 |
                       static_cast<std::uint32_t>(png[i + 1]) << 8 | png[i + 2]);
    }
    EXPECT_GE(colours.size(), 3u);
    std::filesystem::remove(file);
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
}

TEST_F(GlRendererTest, WindowEventsPauseResumeAndQuitTheLoop) {
    loop.Run(1);
    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // SDL copies the event into its queue, and the next frame of the loop picks it up.
    SDL_PushEvent(&lost);
    loop.Run(1);
    EXPECT_TRUE(loop.IsPaused());
    EXPECT_FALSE(loop.IsFocused());
    SDL_Event gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&gained);
    loop.Run(1);
    EXPECT_FALSE(loop.IsPaused());
    EXPECT_TRUE(loop.IsFocused());
    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_PushEvent(&close);
    // Run returns the number of frames it ran. The frame that sees the close request is completed,
    // and the other four are dropped.
    EXPECT_EQ(loop.Run(5), 1);
    EXPECT_TRUE(loop.IsQuitRequested());
}

TEST_F(GlRendererTest, MouseEventsBecomeThePointerAndTheScreenIsTheWindow) {
    // No frame has run yet, so size is still zero and the renderer is asked instead.
    EXPECT_EQ(device::Screen::Width(), size.x == 0 ? runtime->Renderer().DrawableSize().x : size.x);
    EXPECT_EQ(device::Screen::Height(), runtime->Renderer().DrawableSize().y);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // Expected back unchanged below, which holds for a window with one pixel to each point.
    down.button.x = 40;
    down.button.y = 50;
    SDL_PushEvent(&down);
    loop.Run(1);
    EXPECT_TRUE(runtime->Input().Pointer().WentDown);
    // The real pointer may move in the same frame (it rests at the window's centre under Xvfb).
    EXPECT_EQ(runtime->Input().Pointer().DownPosition, glm::vec2(40, 50));
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&escape);
    loop.Run(1);
    EXPECT_TRUE(runtime->Input().BackPressed());
}

TEST_F(GlRendererTest, DeviceFacilitiesGoThroughTheWindowSystemWhileTheWindowLives) {
    device::Clipboard::SetText("savegame text");
    EXPECT_EQ(device::Clipboard::GetText(), "savegame text");
    // Reads the clipboard through SDL directly, to prove that the text left the process's own
    // storage. SDL allocates the string, so it must be released with SDL_free.
    char* system = SDL_GetClipboardText();
    EXPECT_STREQ(system, "savegame text");
    SDL_free(system);
    // SetHandler returns the handler it replaces, so passing null is a way to look at the current
    // one; it is put back right after.
    auto url = device::UrlOpener::SetHandler(nullptr);
    EXPECT_TRUE(url) << "links open in the desktop's browser";
    device::UrlOpener::SetHandler(url);
    // Ends the window early to see what it leaves behind. The reset in TearDown then finds an
    // empty pointer and does nothing.
    runtime.reset();
    EXPECT_FALSE(device::UrlOpener::SetHandler(nullptr)) << "the recording default is back";
    EXPECT_FALSE(device::AppBackground::SetHandler(nullptr));
    // Without a window the clipboard must still return what was stored in it.
    device::Clipboard::SetText("local");
    EXPECT_EQ(device::Clipboard::GetText(), "local");
}

}  // namespace
}  // namespace engine::render
