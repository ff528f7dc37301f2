/*
 * Drives the render components the way a game does, from a scene file through the frame loop to
 * the renderer's statistics. The fixture writes the JSON to a temporary folder, attaches a
 * headless runtime to a loop on a virtual clock and registers the scene. Tests load it, run a few
 * frames and read what was collected and drawn. Changes to components show up in the statistics
 * after a further frame.
 */
#include "engine/render/components/RenderComponents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

namespace engine::render {
namespace {

// The expected counts come from here: Floor and Crate are opaque, Glass is transparent and Hidden
// is inactive. Sun counts as a light, while Sky feeds the ambient colour. Crate names no mesh and
// so gets the default one.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Main Camera", "transform": {"position": [0, 8, -10], "rotation": [40, 0, 0]},
     "components": [{"type": "Camera", "fields": {"_fieldOfView": 50, "_clearColor": "#202830"}}]},
    {"name": "Sun", "transform": {"rotation": [50, -30, 0]},
     "components": [{"type": "Light", "fields": {"_intensity": 0.9}}]},
    {"name": "Sky", "components": [{"type": "Light", "fields": {"_type": "Ambient", "_color": [0.5, 0.5, 0.5]}}]},
    {"name": "Floor", "transform": {"scale": [2, 1, 2]},
     "components": [{"type": "MeshRenderer", "fields": {"_mesh": "Plane", "_color": "#808080"}}]},
    {"name": "Crate", "transform": {"position": [1, 0.5, 2]},
     "components": [{"type": "MeshRenderer", "fields": {"_color": "#C08040", "_emissionColor": [0.1, 0, 0]}}]},
    {"name": "Glass", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "MeshRenderer",
                     "fields": {"_mesh": "Sphere", "_color": [0.5, 0.8, 1, 0.4], "_transparent": true}}]},
    {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer"}]}
  ]
})";

// Members are built in the order they are declared and destroyed in reverse. The loop therefore
// comes before the guard, the runtime and the manager that work with it, and the registry outlives
// the manager that holds a pointer to it.
class RenderComponentsTest : public ::testing::Test {
  protected:
    RenderComponentsTest() {
        // The component types must be registered before a scene is loaded, since the file refers
        // to them by name.
        RegisterRenderComponents(registry);
        folder =
            std::filesystem::temp_directory_path() / ("qf-render-components-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "scene.json") << kScene;
        runtime.Attach(loop);
        manager = std::make_unique<scene::SceneManager>(loop, scene::SceneManagerOptions{folder, &registry});
        manager->RegisterScene(0, "scene.json");
    }

    ~RenderComponentsTest() override {
        // Ends the scenes while the registry, loop and runtime still exist, and before their
        // folder is deleted.
        manager.reset();
        std::filesystem::remove_all(folder);
    }

    static RuntimeOptions Headless() {
        RuntimeOptions options;
        options.Headless = true;
        return options;
    }

    // Renderer() is not available on a const runtime, so the cast allows a const accessor; the
    // statistics are just read.
    const RenderStats& Stats() const { return const_cast<RenderRuntime&>(runtime).Renderer().Stats(); }

    std::filesystem::path folder;
    scene::ComponentRegistry registry;
    // Each frame advances a virtual sixtieth of a second, so results do not depend on the
    // machine's speed.
    loop::FrameLoop loop{{std::make_shared<loop::VirtualClock>(1.0 / 60)}};
    loop::FrameLoop::CurrentGuard current{loop};
    RenderRuntime runtime{Headless()};
    std::unique_ptr<scene::SceneManager> manager;
};

TEST_F(RenderComponentsTest, ContentFilesLightAndDrawAScene) {
    manager->LoadSceneNow(0);
    loop.Run(2);
    EXPECT_TRUE(Stats().HadCamera);
    EXPECT_EQ(Stats().Lights, 1u);
    EXPECT_EQ(Stats().OpaqueItems, 2u);
    EXPECT_EQ(Stats().TransparentItems, 1u);
    EXPECT_EQ(Stats().DrawCalls, 3u);

    const RenderList& list = runtime.World().List();
    EXPECT_EQ(list.Ambient(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(list.Camera().Position, glm::vec3(0, 8, -10));
    // The red part of #202830 is 0x20, which is 32 / 255 or about 0.125.
    EXPECT_NEAR(list.Camera().ClearColor.r, 0x20 / 255.0f, 1e-6f);
    bool sawCrate = false;
    for (const auto& item : list.Items()) {
        // Column 3 of the model matrix holds the translation, which picks out the crate by its
        // position in the scene file.
        if (glm::vec3(item.Model[3]) == glm::vec3(1, 0.5f, 2)) {
            sawCrate = true;
            EXPECT_EQ(item.MaterialData->EmissionColor(), Color(0.1f, 0, 0, 1));
            EXPECT_EQ(item.MeshData->Vertices().size(), 24u);
        }
    }
    EXPECT_TRUE(sawCrate);
    // The sun shines along its object's forward: down and away from the camera.
    const LightData& sun = list.Lights()[0];
    // A pitch of 50 degrees gives a Y of -sin(50°), about -0.77.
    EXPECT_LT(sun.Direction.y, -0.5f);
    EXPECT_NEAR(sun.Intensity, 0.9f, 1e-6f);
}

TEST_F(RenderComponentsTest, DisabledOrDestroyedRenderersStopDrawing) {
    manager->LoadSceneNow(0);
    loop.Run(1);
    auto* crate = manager->Find("Crate");
    ASSERT_NE(crate, nullptr);
    crate->GetComponent<MeshRenderer>()->SetEnabled(false);
    loop.Run(1);
    // The floor is the one opaque item left.
    EXPECT_EQ(Stats().OpaqueItems, 1u);
    crate->GetComponent<MeshRenderer>()->SetEnabled(true);
    manager->Find("Glass")->SetActive(false);
    loop.Run(1);
    EXPECT_EQ(Stats().OpaqueItems, 2u);
    EXPECT_EQ(Stats().TransparentItems, 0u);
    manager->Destroy(*crate);
    manager->Find("Main Camera")->SetActive(false);
    loop.Run(2);
    // The floor is still collected without a camera, but nothing is drawn.
    EXPECT_EQ(Stats().OpaqueItems, 1u);
    EXPECT_FALSE(Stats().HadCamera);
    EXPECT_EQ(Stats().DrawCalls, 0u);
}

TEST_F(RenderComponentsTest, CodeCanSwapMeshAndMaterial) {
    manager->LoadSceneNow(0);
    auto* renderer = manager->Find("Crate")->GetComponent<MeshRenderer>();
    // A new mesh has no vertices or indices, which leaves the floor and the glass as the two draw
    // calls.
    auto cone = std::make_shared<Mesh>();
    renderer->SetMesh(cone);
    loop.Run(1);
    EXPECT_EQ(Stats().DrawCalls, 2u) << "an empty mesh draws nothing";
    auto ring = std::make_shared<Material>(ShaderKind::DashedRing);
    // Moves the crate from the opaque to the transparent items, where it joins the glass.
    ring->SetTransparent(true);
    renderer->SetMaterial(ring);
    renderer->SetMesh(Primitives::Shared(PrimitiveKind::Quad));
    loop.Run(1);
    EXPECT_EQ(Stats().TransparentItems, 2u);
    EXPECT_EQ(&renderer->GetMaterial(), ring.get());
}

TEST_F(RenderComponentsTest, TheCameraProjectsThroughTheScreen) {
    manager->LoadSceneNow(0);
    auto* camera = manager->Find("Main Camera")->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    // The point is 10 units in front of the camera at the same height. As the camera looks down by
    // 40 degrees, the point appears above the middle, and screen Y grows upwards. With no sideways
    // offset, X falls on half the width.
    const auto point = camera->WorldToScreenPoint({0, 8, 0});
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, device::Screen::Width() / 2.0f, 0.5f);
    EXPECT_GT(point->y, device::Screen::Height() / 2.0f) << "level with the camera is above the centre";
    // A screen of zero size has no aspect ratio, so the camera must report no data rather than
    // divide by zero.
    device::Screen::Override minimised(0, 0);
    EXPECT_FALSE(camera->Data());
}

TEST(RenderComponentsRegistryTest, RegistersTheContentNamesOnce) {
    scene::ComponentRegistry registry;
    RegisterRenderComponents(registry);
    // Registering twice must be accepted, so that separate callers need not know of each other.
    RegisterRenderComponents(registry);
    ASSERT_NE(registry.Find("MeshRenderer"), nullptr);
    EXPECT_NE(registry.Find("MeshRenderer")->FindField("_emissionColor"), nullptr);
    EXPECT_NE(registry.Find("Camera"), nullptr);
    EXPECT_NE(registry.Find("Light"), nullptr);
}

}  // namespace
}  // namespace engine::render
