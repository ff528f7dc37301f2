// Loads the engine's demonstration scene in a real window, clicks its button with a scripted
// pointer and reads the frame back; it needs a display, and CI runs it under Xvfb
// (game_ui.xvfb_gl). Sound goes to the recording null backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTesting.h"
#include "game/services/audio/AudioComponents.h"
#include "game/ui/UiFrameworkComponents.h"
#include "game/ui/buttons/ClickCounter.h"
#include "tests/game/ui/PixelFrame.h"

namespace qf {
namespace {

using namespace qf::pixeltesting;
using engine::audio::AudioCall;

// The number is just the key that ties RegisterScene to LoadSceneNow in SetUp.
constexpr int kDemoScene = 0;
// The background colour. The checks below use it to tell drawn pixels from ones nothing was drawn
// on.
constexpr Rgb kClear{0x10, 0x14, 0x1C};
constexpr Rgb kButton{0x3F, 0xB2, 0x7F};

// Members are destroyed in reverse order of declaration, so a member that uses another is declared
// after it: the audio system after its backend, the guards after what they make current, and the
// scene manager after the loop and the registry it points to.
class GlDemoSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip returns from SetUp and the test body does not run, but TearDown still does, so it
        // has to cope with a runtime that was not created.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        engine::render::RuntimeOptions options;
        options.Window.Size = {360, 640};
        options.Window.Title = "Quiet Floors demo test";
        runtime = std::make_unique<engine::render::RenderRuntime>(options);
        if (runtime->IsHeadless()) GTEST_SKIP() << "no OpenGL 3.3 window";
        runtime->Attach(loop);
        ui.Attach(loop);
        // Runs just before Present, when the frame has been drawn but not yet handed to the
        // window; after a buffer swap OpenGL no longer guarantees the back buffer's contents.
        readBack =
            loop.AddHandler(engine::loop::Phase::Render, engine::render::RenderOrder::Present - 1, [this] {
                // A failed read sets the size to zero, so the size check in the test fails and old
                // pixels are not judged as if they were new.
                if (!runtime->Renderer().ReadPixels(frame.pixels, frame.size)) frame.size = {0, 0};
            });

        // The component types must be registered before the scene is loaded, because the loader
        // creates the scene's components through this registry.
        engine::ui::RegisterUiComponents(&registry);
        engine::render::RegisterRenderComponents(registry);
        RegisterAudioComponents(registry);
        RegisterUiFrameworkComponents(registry);
        // The global library outlives a test, so sprites left by an earlier one are dropped before
        // the scene loads.
        engine::ui::SpriteLibrary::Global().Clear();
        scenes = std::make_unique<engine::scene::SceneManager>(
            loop,
            engine::scene::SceneManagerOptions{std::filesystem::path(QF_SOURCE_DIR) / "content", &registry});
        scenes->RegisterScene(kDemoScene, "scenes/Demo.json");
        scenes->LoadSceneNow(kDemoScene);
        // Gives the new scene time to be laid out and drawn, so a frame has been read back before
        // the test begins.
        loop.Run(2);
    }

    void TearDown() override {
        // The handler captures this fixture and uses the runtime, so it goes first. The scene is
        // released while the renderer still exists, and the runtime goes last.
        readBack.reset();
        scenes.reset();
        if (runtime) ui.Detach();
        runtime.reset();
    }

    // A tap where the object's rectangle has its centre; input positions start at the top left.
    void Tap(const engine::scene::GameObject& object) {
        const glm::vec2 centre = engine::ui::ScreenCenterOf(object);
        // The centre is measured from the bottom and the pointer from the top, so y is flipped: in
        // a window 640 high, a centre at y 100 is tapped at 540.
        runtime->Script().Tap({centre.x, static_cast<float>(engine::device::Screen::Height()) - centre.y});
        // Leaves frames for the press, the release and the redraw of the changed label.
        loop.Run(3);
    }

    // Gives the pixel under a world point, or nothing when there is no camera, the point cannot be
    // projected, or it falls outside the last frame read. Callers can therefore index the frame
    // with the result unchecked. Coordinates equal to the width or height are already outside.
    std::optional<glm::vec2> OnScreen(const glm::vec3& world) const {
        auto* camera = scenes->FindObjectOfType<engine::render::Camera>();
        if (!camera) return std::nullopt;
        auto point = camera->WorldToScreenPoint(world);
        if (!point || point->x < 0 || point->y < 0 || point->x >= static_cast<float>(frame.size.x) ||
            point->y >= static_cast<float>(frame.size.y))
            return std::nullopt;
        return glm::vec2(point->x, point->y);
    }

    // The test keeps its own handle on the backend it gives to the audio system, so it can ask
    // which calls arrived.
    std::shared_ptr<engine::audio::NullAudioBackend> sound =
        std::make_shared<engine::audio::NullAudioBackend>();
    engine::audio::AudioSystem audio{sound};
    engine::audio::AudioSystem::CurrentGuard currentAudio{audio};
    // The clock advances a fixed sixtieth of a second a frame, so Run(3) covers the same scene
    // time however fast the machine is.
    engine::loop::FrameLoop loop{{std::make_shared<engine::loop::VirtualClock>(1.0 / 60)}};
    engine::loop::FrameLoop::CurrentGuard current{loop};
    engine::ui::UiSystem ui;
    engine::scene::ComponentRegistry registry;
    std::unique_ptr<engine::render::RenderRuntime> runtime;
    std::unique_ptr<engine::scene::SceneManager> scenes;
    engine::rx::DisposablePtr readBack;
    Frame frame;
};

TEST_F(GlDemoSceneTest, TheButtonClicksAndCountsWithItsSoundOverALitFloor) {
    engine::scene::GameObject* button = scenes->Find("DemoCanvas/ClickButton");
    ASSERT_NE(button, nullptr);
    auto* counter = button->GetComponent<ClickCounter>();
    auto* label = scenes->Find("DemoCanvas/ClickButton/Label")->GetComponent<engine::ui::Text>();
    ASSERT_TRUE(counter && label);
    EXPECT_EQ(label->GetText(), "PRESS ME");
    // Drops whatever loading the scene recorded, so the counts below start from zero.
    sound->ClearCalls();

    // The second round shows that the button can be clicked again and that one tap counts once.
    // The recorded sounds are not cleared between rounds, so their number must equal the click
    // number.
    for (int click = 1; click <= 2; ++click) {
        Tap(*button);
        EXPECT_EQ(counter->Clicks(), click);
        EXPECT_EQ(label->GetText(), "CLICKED " + std::to_string(click));
        const auto shots = sound->CallsOf(AudioCall::PlayOneShot);
        // Fatal, because calling back() on an empty list is undefined.
        ASSERT_EQ(shots.size(), static_cast<std::size_t>(click));
        EXPECT_EQ(shots.back().Clip, "ui_click");
    }

    ASSERT_EQ(frame.size, glm::ivec2(engine::device::Screen::Width(), engine::device::Screen::Height()));

    // The floor between the title and the button, clear of the crates: lit, not the clear colour,
    // and one even surface.
    const auto floorPoint = OnScreen({-1.0f, 0.0f, -3.5f});
    ASSERT_TRUE(floorPoint) << "the floor point is in view";
    // Six pixels each side of the centre pixel make a square of 13 by 13, or 169 pixels.
    const Region floor = Region::Around(*floorPoint, 6);
    // A pixel differs when at least one channel is more than 10 away, so this asks that no pixel
    // of the patch still shows the background.
    EXPECT_EQ(frame.Count(floor, DiffersFrom(kClear, 10)), floor.Area());
    const Rgb floorColour = frame.At(static_cast<int>(floorPoint->x), static_cast<int>(floorPoint->y));
    // Evenness is judged against the patch's own centre, since lighting decides the exact shade:
    // more than 152 of the 169 pixels must be close to it.
    EXPECT_GT(frame.Count(floor, NearTo(floorColour, 12)), floor.Area() * 9 / 10);

    // A crate stands out from the floor around it.
    const auto crateTop = OnScreen({-2.0f, 1.0f, 1.0f});
    ASSERT_TRUE(crateTop);
    const Region crate = Region::Around(*crateTop, 2);
    EXPECT_EQ(frame.Count(crate, DiffersFrom(floorColour, 20)), crate.Area());

    // The canvas: the button in its colour with its label's glyphs, and the title's ink.
    const Region buttonRegion = RegionOf(ui, button->GetComponent<engine::ui::Image>(), 8);
    ASSERT_GT(buttonRegion.Area(), 0);
    // Half is enough, because the label's glyphs cover part of the button.
    EXPECT_GT(frame.Count(buttonRegion, NearTo(kButton, 16)), buttonRegion.Area() / 2);
    const Region labelRegion = RegionOf(ui, label);
    const int labelInk = frame.Count(labelRegion, Bright);
    EXPECT_GT(labelInk, 30) << "the label's glyphs";
    // The two bounds work together: the lower one fails when no text is drawn, the upper one when
    // glyphs come out as solid boxes.
    EXPECT_LT(labelInk, labelRegion.Area() / 2) << "glyphs, not a filled block";
    const auto* title = scenes->Find("DemoCanvas/Title")->GetComponent<engine::ui::Text>();
    const Region titleRegion = RegionOf(ui, title);
    ASSERT_GT(titleRegion.Area(), 0);
    EXPECT_GT(frame.Count(titleRegion, DiffersFrom(kClear, 30)), 60) << "the title's text and coin";
}

}  // namespace
}  // namespace qf
