/*
 * Checks how box colliders in loaded scenes become navigation geometry, and how a NavMeshSurface
 * in a level file builds and removes the mesh. The fixture gives the scene manager a temporary
 * content folder and a component registry, so that tests can write level files and load them by
 * number. The gathering table changes one property of a box at a time and looks at the triangles
 * that result. The later tests need a live NavigationWorld before the level loads, since the
 * surface installs its mesh there and reports an error if there is none.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/device/Console.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/SceneGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"

namespace engine::navigation {
namespace {

// Shared by the tests of this program. The function-local statics fill the registry once, on first
// use, however many fixtures ask for it.
scene::ComponentRegistry& Registry() {
    static scene::ComponentRegistry registry;
    static const bool registered = [] {
        physics::RegisterPhysicsComponents(registry);
        RegisterNavigationComponents(registry);
        // Registered a second time on the same registry, so a repeated registration has to be
        // accepted.
        RegisterNavigationComponents(registry);
        return true;
    }();
    (void)registered;
    return registry;
}

// Owns a fresh temporary directory and deletes it with its contents at the end. Copying is
// disabled, since two owners would both remove the same folder.
class ContentFolder {
  public:
    ContentFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-navigation-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and pattern holds the real path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~ContentFolder() {
        std::error_code error;
        // Reports a failure through the error code instead of throwing, which would end the
        // program if it left a destructor.
        std::filesystem::remove_all(_path, error);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Replaces an existing file. The temporary stream is closed at the end of the statement, so
    // the text is on disk before a scene is loaded from it.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(_path / file, std::ios::binary | std::ios::trunc) << text;
    }

  private:
    std::filesystem::path _path;
};

class SceneGeometryTest : public ::testing::Test {
  protected:
    // Adds no Rigidbody, so the box counts as static until a test gives it one.
    physics::BoxCollider& Box(const std::string& name, glm::vec3 position, glm::vec3 size,
                              scene::Transform* parent = nullptr) {
        scene::GameObject& object = scenes.CreateGameObject(name, parent);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<physics::BoxCollider>();
        box.SetSize(size);
        return box;
    }

    // Declared ahead of the scene manager, which is constructed with its path, and so deleted
    // after the manager is gone.
    ContentFolder content;
    std::shared_ptr<loop::VirtualClock> clock = std::make_shared<loop::VirtualClock>(1.0 / 60);
    loop::FrameLoop loop{loop::FrameLoopOptions{clock, 1.0f / 60, 8}};
    loop::FrameLoop::CurrentGuard guard{loop};
    scene::SceneManager scenes{loop, scene::SceneManagerOptions{content.Path(), &Registry()}};
};

struct GatherCase {
    const char* label;
    // Applied to a box that would otherwise be gathered, so each row shows the effect of its own
    // change.
    std::function<void(physics::BoxCollider&)> change;
    bool included;
};

void PrintTo(const GatherCase& c, std::ostream* out) { *out << c.label; }

class GatherTableTest : public SceneGeometryTest, public ::testing::WithParamInterface<GatherCase> {};

TEST_P(GatherTableTest, TakesOnlyEnabledSolidBoxesOfStaticObjectsOnTheMaskedLayers) {
    physics::BoxCollider& box = Box("box", {3, 0.5f, 4}, {2, 1, 2});
    GetParam().change(box);
    // The mask has every layer but 5, the layer that the LayerOutsideTheMask row moves its box to.
    const NavMeshGeometry geometry = GatherSceneGeometry(scenes, ~physics::LayerBit(5));
    EXPECT_EQ(geometry.TriangleCount(), GetParam().included ? 12u : 0u);
    if (GetParam().included) {
        // The plain box is centred at (3, 0.5, 4) with size (2, 1, 2) and so spans (2, 0, 3) to
        // (4, 1, 5). Rows that rearrange the box have to arrive at these same world bounds.
        EXPECT_EQ(geometry.BoundsMin(), glm::vec3(2, 0, 3));
        EXPECT_EQ(geometry.BoundsMax(), glm::vec3(4, 1, 5));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GatherTableTest, ::testing::Values(
    GatherCase{"StaticBox", [](physics::BoxCollider&) {}, true},
    GatherCase{"Trigger", [](physics::BoxCollider& box) { box.SetIsTrigger(true); }, false},
    GatherCase{"DisabledCollider", [](physics::BoxCollider& box) { box.SetEnabled(false); }, false},
    GatherCase{"InactiveObject", [](physics::BoxCollider& box) { box.GetGameObject().SetActive(false); }, false},
    GatherCase{"DynamicBody", [](physics::BoxCollider& box) {
        box.GetGameObject().AddComponent<physics::Rigidbody>(); }, false},
    GatherCase{"KinematicBody", [](physics::BoxCollider& box) {
        // A kinematic body is left out as well, because its object can still be moved.
        box.GetGameObject().AddComponent<physics::Rigidbody>().SetKinematic(true); }, false},
    GatherCase{"DisabledBody", [](physics::BoxCollider& box) {
        // A disabled body does not count, so the object is treated as static and its box is kept.
        box.GetGameObject().AddComponent<physics::Rigidbody>().SetEnabled(false); }, true},
    GatherCase{"LayerOutsideTheMask", [](physics::BoxCollider& box) { box.GetGameObject().SetLayer(5); }, false},
    GatherCase{"OffsetCentreAndParentScale", [](physics::BoxCollider& box) {
        // Half the size under a parent of scale 2, centred back onto the same world box.
        scene::GameObject& parent = box.Manager().CreateGameObject("parent");
        parent.GetTransform().SetLocalScale(glm::vec3(2.0f));
        box.GetTransform().SetParent(&parent.GetTransform(), false);
        // With the parent's scale of 2, the local position becomes (3, 0, 4), the collider's
        // centre adds 0.25 * 2 = 0.5 in y, and the size doubles to (2, 1, 2). That is the world
        // box of the unchanged row.
        box.GetTransform().SetLocalPosition({1.5f, 0, 2});
        box.SetCenter({0, 0.25f, 0});
        box.SetSize({1, 0.5f, 1}); }, true}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

TEST_F(SceneGeometryTest, BuildingFromTheLoadedScenesRoutesAroundTheirWalls) {
    NavigationWorld world(loop, scenes);
    Box("floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    Box("wall", {0, 1.25f, -2}, {0.4f, 2.5f, 16});
    ASSERT_EQ(world.BuildFromLoadedScenes(), "");
    NavPath path;
    ASSERT_TRUE(world.FindPath({-5, 0, 0}, {5, 0, 0}, path)) << path.error;
    EXPECT_GE(path.points.size(), 4u);
    // Starts far below the level, so the first point replaces it. The wall covers z from -10 to 6,
    // and a route to the other side must have a corner beyond 6.
    float highestZ = -100;
    for (const glm::vec3& point : path.points) highestZ = std::max(highestZ, point.z);
    EXPECT_GT(highestZ, 6.0f);
}

// The floor and wall of the previous test as a level file, together with an object whose surface
// builds the mesh. The field names have to match the ones the components are registered with.
constexpr const char* kLevel = R"({"objects": [
  {"name": "Floor", "transform": {"position": [0, -0.1, 0]},
   "components": [{"type": "BoxCollider", "fields": {"_size": [20, 0.2, 20]}}]},
  {"name": "Wall", "transform": {"position": [0, 1.25, -2]},
   "components": [{"type": "BoxCollider", "fields": {"_size": [0.4, 2.5, 16]}}]},
  {"name": "Navigation", "components": [{"type": "NavMeshSurface", "fields": {"_agentRadius": 0.4}}]}
]})";

TEST_F(SceneGeometryTest, ASurfaceInstallsTheMeshOfItsLevelWhenItLoadsAndRemovesItWithTheLevel) {
    // Created before the level loads, because the surface looks for the current world while
    // loading and fails without one.
    NavigationWorld world(loop, scenes);
    content.Write("level.json", kLevel);
    content.Write("empty.json", R"({"objects": []})");
    scenes.RegisterScene(3, "level.json");
    scenes.RegisterScene(2, "empty.json");

    scenes.LoadSceneNow(3);
    ASSERT_TRUE(world.GetNavMesh());
    // Shows that the radius written in the level file reached the build settings.
    EXPECT_FLOAT_EQ(world.GetNavMesh()->Settings().agentRadius, 0.4f);
    NavPath path;
    EXPECT_TRUE(world.FindPath({-5, 0, 0}, {5, 0, 0}, path)) << path.error;
    auto* surface = scenes.FindObjectOfType<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->LastError(), "");

    // Loading the blank level unloads the one with the surface, which takes its mesh out of the
    // world as it goes.
    scenes.LoadSceneNow(2);
    EXPECT_FALSE(world.GetNavMesh());
}

TEST_F(SceneGeometryTest, ASurfaceLeavesAMeshItDidNotBuildAlone) {
    NavigationWorld world(loop, scenes);
    content.Write("level.json", kLevel);
    content.Write("empty.json", R"({"objects": []})");
    scenes.RegisterScene(3, "level.json");
    scenes.RegisterScene(2, "empty.json");
    scenes.LoadSceneNow(3);
    NavMeshGeometry other;
    other.AddBox({0, -0.1f, 0}, {4, 0.2f, 4});
    // Replaces the surface's mesh while the surface is still loaded, so the world now holds one
    // that the surface does not own.
    ASSERT_EQ(world.Build(other), "");
    const auto installed = world.GetNavMesh();

    scenes.LoadSceneNow(2);
    // Compares the pointers, so a mesh rebuilt with the same contents would not pass.
    EXPECT_EQ(world.GetNavMesh(), installed);
}

// Creates no NavigationWorld. The load itself still goes through, and the surface keeps the reason
// in LastError besides logging it.
TEST_F(SceneGeometryTest, ASurfaceWithoutANavigationWorldSaysSoOnTheConsole) {
    device::ScopedConsoleCapture console;
    content.Write("level.json", kLevel);
    scenes.RegisterScene(3, "level.json");
    scenes.LoadSceneNow(3);
    EXPECT_TRUE(console.Contains(device::ConsoleKind::Error, {"NavMeshSurface", "No navigation world"}));
    EXPECT_EQ(scenes.FindObjectOfType<NavMeshSurface>()->LastError(),
              "No navigation world to build the mesh into");
}

}  // namespace
}  // namespace engine::navigation
