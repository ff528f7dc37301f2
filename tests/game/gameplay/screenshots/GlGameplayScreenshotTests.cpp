// Gameplay in a real window: a level loaded with the game's gameplay context, run frame by frame
// and read back, judged by pixel regions rather than bytes. It needs a display; CI runs it under
// Xvfb (game_gameplay.xvfb_gl). Every frame judged is also written as a PNG under the temporary
// folder, named after the test, for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/di/Context.h"
#include "engine/loop/Phase.h"
#include "engine/render/RenderRuntime.h"
#include "engine/render/Screenshot.h"
#include "engine/render/components/Camera.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
#include "game/gameplay/camera/CameraConfig.h"
#include "game/gameplay/camera/CameraView.h"
#include "game/gameplay/camera/GameplayCameraPresenter.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/elevator/ElevatorPresenter.h"
#include "game/gameplay/elevator/ElevatorView.h"
#include "game/gameplay/lineofsight/LineOfSightView.h"
#include "game/gameplay/player/IPlayerModel.h"
#include "game/gameplay/player/PlayerConfig.h"
#include "game/gameplay/player/PlayerInstaller.h"
#include "game/ui/WidgetComponents.h"
#include "game/ui/floatingtext/UiBorderGlowView.h"
#include "tests/game/gameplay/enemies/EnemyWorld.h"
#include "tests/game/gameplay/player/PlayerWorld.h"
#include "tests/game/ui/PixelFrame.h"

namespace qf::enemytesting {
namespace {

using namespace qf::pixeltesting;
using gameplaytesting::CountingScenes;
using gameplaytesting::ScriptedStick;

const std::filesystem::path kContent = std::filesystem::path(QF_SOURCE_DIR) / "content";
constexpr Rgb kClear{0x10, 0x14, 0x1C};

// The gameplay scene's own objects besides the level: its navigation surface (a level may bring
// its own), the screen-border glow and a camera as the root scene has it.
std::string SceneWith(const std::string& level, bool ownSurface, const std::string& cameraTransform) {
    std::string objects = R"({"id": "level", "template": ")" + level + R"(", "name": "Level"},
        {"id": "glow", "template": "templates/feedback/BorderGlow.json", "name": "GameplayCanvas"},
        {"name": "MainCamera", "tag": "CameraUi", "transform": )" +
                          cameraTransform + R"(, "components": [
            {"type": "Camera", "fields": {"_fieldOfView": 60, "_clearColor": "#10141C"}},
            {"type": "CameraView"}]})";
    if (!ownSurface) objects += R"(, {"name": "NavMeshSurface", "components": [{"type": "NavMeshSurface"}]})";
    return "{\"objects\": [" + objects + "]}";
}

std::shared_ptr<CameraConfig> AuthoredCameraConfig() {
    std::ifstream file(kContent / "config/CameraConfig.json");
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, true, true);
    CameraConfig::Fields fields;
    fields.CameraDistance = json.at("_cameraDistance");
    fields.CameraHeight = json.at("_cameraHeight");
    fields.MAXYaw = json.at("_maxYaw");
    fields.MAXPitch = json.at("_maxPitch");
    fields.MAXRoll = json.at("_maxRoll");
    fields.TraumaDecay = json.at("_traumaDecay");
    fields.TraumaDecayDuration = json.at("_traumaDecayDuration");
    fields.TraumaPlayer = json.at("_traumaPlayer");
    fields.TraumaPlayerStealth = json.at("_traumaPlayerStealth");
    fields.TraumaEnemy = json.at("_traumaEnemy");
    fields.ShakeMultiplier = json.at("_shakeMultiplier");
    return std::make_shared<CameraConfig>(fields);
}

// Hue tests for the mean of a region: the floor is a dark blue-grey, the figures and the
// translucent cones over it lean clearly one way.
bool Greyish(Rgb c) {
    const int high = std::max({c.r, c.g, c.b});
    const int low = std::min({c.r, c.g, c.b});
    return high - low < 50 && c.b >= c.r;
}
bool Teal(Rgb c) { return c.g > c.r + 25 && c.b > c.r + 15; }
bool Reddish(Rgb c) { return c.r > c.g + 25 && c.r > c.b + 25; }
bool Blue(Rgb c) { return c.b > c.r + 40 && c.b > c.g + 15; }
bool Yellow(Rgb c) { return c.r > c.b + 40 && c.g > c.b + 30; }
bool Red(Rgb c) { return c.r > c.g + 40 && c.r > c.b + 40; }

class GlGameplayTest : public EnemyWorld {
  protected:
    // The border glow is a widget, which the enemies' own tests have no use for.
    GlGameplayTest() { RegisterWidgetComponents(&Registry()); }

    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        engine::render::RuntimeOptions options;
        // Wider than the game's portrait default: there the guard the player aims at, off to its
        // side, stands just past the edge of the picture.
        options.Window.Size = {720, 960};
        options.Window.Title = "Quiet Floors gameplay test";
        runtime = std::make_unique<engine::render::RenderRuntime>(options);
        if (runtime->IsHeadless()) GTEST_SKIP() << "no OpenGL 3.3 window";
        runtime->Attach(loop);
        readBack =
            loop.AddHandler(engine::loop::Phase::Render, engine::render::RenderOrder::Present - 1, [this] {
                if (!runtime->Renderer().ReadPixels(frame.pixels, frame.size)) frame.size = {0, 0};
            });
        // The authored colours of the cones and rings.
        enemyConfig = EnemyConfig::Load(kContent / "config/EnemyConfig.json", "config/EnemyConfig.json");
    }

    // The scene's objects go before the window that draws them.
    void TearDown() override {
        for (auto* hook : {&readBack, &ticks, &lateTicks}) {
            if (*hook) (*hook)->Dispose();
        }
        EndLevel();
        navigation.reset();
        physics.reset();
        manager.reset();
        runtime.reset();
    }

    // The scene, woken with the game's gameplay context; the camera follows the player as in the
    // game unless it is to stay where the scene puts it.
    void Load(const std::string& sceneText, bool followPlayer) {
        Write("scenes/Gameplay.json", sceneText);
        manager->RegisterScene(kLevelIndex, "scenes/Gameplay.json");
        manager->SetSceneContainerProvider(
            [this, followPlayer](engine::scene::Scene& scene) { return BuildContext(scene, followPlayer); });
        manager->LoadSceneNow(kLevelIndex);
        ticks = loop.AddHandler(engine::loop::Phase::Update, [this] { level->Tick(); });
        lateTicks = loop.AddHandler(engine::loop::Phase::LateUpdate, [this] { level->LateTick(); });
    }

    std::shared_ptr<engine::di::Container> BuildContext(engine::scene::Scene& scene, bool followPlayer) {
        level = std::make_unique<engine::di::Context>(root);
        level->AddInstaller([this, &scene, followPlayer](engine::di::Container& container) {
            PlayerView* player = scene.FindObjectOfType<PlayerView>();
            ElevatorView* elevator = scene.FindObjectOfType<ElevatorView>(true);
            UiBorderGlowView* glow = scene.FindObjectOfType<UiBorderGlowView>(true);
            CameraView* camera = scene.FindObjectOfType<CameraView>(true);
            if (!player || !elevator || !glow || !camera) throw std::logic_error("The scene is incomplete");
            container.Bind<IDisposer>().FromInstance(std::static_pointer_cast<IDisposer>(levelScope));
            container.Bind<PlayerView>().FromInstance(detail::Unowned(*player));
            container.Bind<ElevatorView>().FromInstance(detail::Unowned(*elevator));
            container.Bind<UiBorderGlowView>().FromInstance(detail::Unowned(*glow));
            container.Bind<ITouchControlModel>().FromInstance(
                std::static_pointer_cast<ITouchControlModel>(stick));
            container.Bind<ISceneManagementService>().FromInstance(
                std::static_pointer_cast<ISceneManagementService>(scenes));
            container.Bind<IPlayerConfig>().FromInstance(std::static_pointer_cast<IPlayerConfig>(
                std::make_shared<PlayerConfig>(PlayerConfig::Fields{0.25f, 5, 1, 3})));
            EnemyInstaller().InstallBindings(container);
            PlayerInstaller().InstallBindings(container);
            container.BindInterfacesTo<LevelModel>().AsSingle();
            container.BindInterfacesTo<ElevatorPresenter>().AsSingle();
            if (followPlayer) {
                container.Bind<CameraView>().FromInstance(detail::Unowned(*camera));
                container.Bind<ICameraConfig>().FromInstance(
                    std::static_pointer_cast<ICameraConfig>(AuthoredCameraConfig()));
                container.BindInterfacesTo<GameplayCameraPresenter>().AsSingle();
            }
        });
        level->Run();
        return level->GetContainer();
    }

    // Where a world point was drawn in the last frame; nullopt off the screen.
    std::optional<glm::vec2> OnScreen(const glm::vec3& world) const {
        auto* camera = manager->FindObjectOfType<engine::render::Camera>();
        if (!camera) return std::nullopt;
        const auto point = camera->WorldToScreenPoint(world);
        if (!point || point->x < 0 || point->y < 0 || point->x >= static_cast<float>(frame.size.x) ||
            point->y >= static_cast<float>(frame.size.y))
            return std::nullopt;
        return glm::vec2(point->x, point->y);
    }

    // The mean colour of a square of pixels around the point.
    Rgb MeanAround(glm::vec2 point, int half) const {
        const Region region = Region::Around(point, half);
        long r = 0, g = 0, b = 0, n = 0;
        frame.Count(region, [&](Rgb c) {
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
            return true;
        });
        if (n == 0) return {0, 0, 0};
        return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    }

    // The frame as a PNG for a person to look at; its path goes into the test's record.
    void Save(const std::string& name) {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qf-gl-gameplay";
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + ".png");
        ASSERT_TRUE(engine::render::WritePng(file, frame.size, frame.pixels)) << file;
        RecordProperty("screenshot", file.string());
    }

    // A point well inside a cone as it was last drawn, whatever walls cut it: along its longest ray
    // away from the edges, past the rifle but short of where the cones of others reach in, on the
    // floor where the fan lies.
    static glm::vec3 InsideCone(const LineOfSightView& cone) {
        const auto outline = cone.ViewPoints();
        const glm::vec3 origin = cone.RaycastOrigin();
        glm::vec3 farthest = origin;
        for (std::size_t i = outline.size() / 5; i < outline.size() - outline.size() / 5; ++i) {
            if (glm::distance(outline[i], origin) > glm::distance(farthest, origin)) farthest = outline[i];
        }
        const float reach = glm::distance(farthest, origin);
        const glm::vec3 inside = origin + (farthest - origin) * (std::min(0.6f * reach, 2.0f) / reach);
        return {inside.x, cone.GetTransform().Position().y, inside.z};
    }

    static glm::vec3 Chest(const AbstractCharacter& character) {
        const engine::render::MeshRenderer* chest = character.CharacterView().MeshRenderer();
        return chest ? chest->GetTransform().Position() : character.Position() + glm::vec3(0, 1.3f, 0);
    }

    std::unique_ptr<engine::render::RenderRuntime> runtime;
    engine::rx::DisposablePtr readBack;
    engine::rx::DisposablePtr ticks;
    engine::rx::DisposablePtr lateTicks;
    Frame frame;
    std::shared_ptr<ScriptedStick> stick = std::make_shared<ScriptedStick>();
    std::shared_ptr<CountingScenes> scenes = std::make_shared<CountingScenes>();
};

TEST_F(GlGameplayTest, TheTestLevelShowsThePlayerAimingAtTheGuardInItsViewOnTheFloor) {
    Load(SceneWith("templates/gameplay/TestLevel.json", false,
                   R"({"position": [0, 11, -6], "rotation": [60, 0, 0]})"),
         true);
    const auto model = level->GetContainer()->Resolve<IPlayerModel>();
    ASSERT_TRUE(RunUntil([&] { return model->HasTarget()->Value(); }, 5)) << "the player never took aim";
    // The frame the weapon came up on the target: the shot is still to come.
    EnemyView* target = nullptr;
    for (EnemyView* enemy : manager->FindObjectsOfType<EnemyView>()) {
        if (Player().AimingTarget() == enemy->TargetTransform()) target = enemy;
    }
    ASSERT_NE(target, nullptr) << "the player aims at a guard";
    ASSERT_TRUE(target->IsAlive());
    ASSERT_EQ(frame.size, glm::ivec2(engine::device::Screen::Width(), engine::device::Screen::Height()));
    Save("TestLevelPlayerAiming");

    // The floor behind the player, clear of every cone: the floor's blue-grey, one even surface.
    const auto floorPoint = OnScreen({-2, 0, -2.5f});
    ASSERT_TRUE(floorPoint) << "the floor behind the player is in view";
    const Region floor = Region::Around(*floorPoint, 6);
    EXPECT_EQ(frame.Count(floor, DiffersFrom(kClear, 10)), floor.Area());
    const Rgb floorColour = MeanAround(*floorPoint, 6);
    EXPECT_TRUE(Greyish(floorColour)) << floorColour.r << "," << floorColour.g << "," << floorColour.b;
    EXPECT_GT(frame.Count(floor, NearTo(floorColour, 12)), floor.Area() * 9 / 10);

    // The player's teal torso where the player stands, the guard's red one where the guard stands.
    const auto playerPoint = OnScreen(Chest(Player()));
    ASSERT_TRUE(playerPoint) << "the player is in view";
    const Rgb playerColour = MeanAround(*playerPoint, 2);
    EXPECT_TRUE(Teal(playerColour)) << playerColour.r << "," << playerColour.g << "," << playerColour.b;
    const auto guardPoint = OnScreen(Chest(*target));
    ASSERT_TRUE(guardPoint) << "the guard is in view";
    const Rgb guardColour = MeanAround(*guardPoint, 2);
    EXPECT_TRUE(Reddish(guardColour)) << guardColour.r << "," << guardColour.g << "," << guardColour.b;
    EXPECT_GT(guardPoint->y, playerPoint->y) << "the guard stands ahead of the player, up the screen";
}

TEST_F(GlGameplayTest, TheFirstLevelShowsTheViewConesOfPatrolSeekAndAttackInTheirColours) {
    if (!std::filesystem::exists(kContent / "templates/gameplay/Level01.json"))
        GTEST_SKIP() << "content/templates/gameplay/Level01.json is not authored yet";
    // From straight above the middle of the level, north up the screen.
    Load(SceneWith("templates/gameplay/Level01.json", true,
                   R"({"position": [0, 50, 19.5], "rotation": [90, 0, 0]})"),
         false);
    Seconds(1);
    ASSERT_GE(Pool()->EnemyViews().size(), 3u);
    for (std::size_t i = 0; i < Pool()->EnemyViews().size(); ++i)
        ASSERT_EQ(State(i), EnemyState::Patrol) << i;

    // One keeps patrolling, one searches, one attacks. An attack that does not see the player
    // turns into a search after a second, so the frame is taken well before.
    struct Case {
        std::size_t enemy;
        EnemyState state;
        const char* colour;
        std::function<bool(Rgb)> test;
    };
    const Case cases[] = {{0, EnemyState::Patrol, "blue", Blue},
                          {1, EnemyState::Seek, "yellow", Yellow},
                          {2, EnemyState::Attack, "red", Red}};
    for (const Case& c : cases) {
        if (c.state != EnemyState::Patrol) Presenter(c.enemy).Machine()->ChangeState(c.state);
    }
    Frames(10);
    ASSERT_EQ(frame.size, glm::ivec2(engine::device::Screen::Width(), engine::device::Screen::Height()));
    Save("Level01ViewCones");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(State(c.enemy), c.state);
        EnemyView& enemy = Enemy(c.enemy);
        const auto point = OnScreen(InsideCone(*enemy.LineOfSightView()));
        ASSERT_TRUE(point) << enemy.GetGameObject().Name() << "'s cone is in view";
        const Rgb colour = MeanAround(*point, 3);
        EXPECT_TRUE(c.test(colour)) << enemy.GetGameObject().Name() << ": " << colour.r << "," << colour.g
                                    << "," << colour.b;
    }
}

TEST_F(GlGameplayTest, ASearchingGuardShowsAQuestionMarkThatReadsAsOne) {
    // Close on the left guard of the test level, level with its head.
    Load(SceneWith("templates/gameplay/TestLevel.json", false,
                   R"({"position": [-5, 2.55, 5.2], "rotation": [0, 0, 0]})"),
         false);
    Frames(3);
    std::size_t left = 0;
    for (std::size_t i = 0; i < Pool()->EnemyViews().size(); ++i) {
        if (Enemy(i).GetGameObject().Name() == "GuardLeft") left = i;
    }
    EnemyView& guard = Enemy(left);
    ASSERT_EQ(guard.GetGameObject().Name(), "GuardLeft");
    Presenter(left).Machine()->ChangeState(EnemyState::Seek);
    Frames(3);
    ASSERT_TRUE(guard.QuestionMark()->ActiveInHierarchy());
    Save("QuestionMark");

    // On the screen, in metres of the mark's size from its centre: a "?" curls round to the right
    // above its stem and is open on the left there, where a mirrored one is closed and a "!" has
    // nothing on either side.
    const engine::scene::Transform& mark = guard.QuestionMark()->GetTransform();
    const auto centre = OnScreen(mark.Position());
    const auto above = OnScreen(mark.Position() + glm::vec3(0, 0.1f, 0));
    ASSERT_TRUE(centre && above) << "the mark is in view";
    const float pixelsPerMetre = glm::distance(*centre, *above) / 0.1f;
    ASSERT_GT(pixelsPerMetre, 100) << "close enough to read";
    const auto at = [&](float x, float y) { return *centre + glm::vec2(x, y) * pixelsPerMetre; };
    struct Probe {
        const char* where;
        float x, y;
        bool yellow;
    };
    const Probe probes[] = {{"top of the hook", 0, 0.27f, true},
                            {"right of the hook", 0.11f, 0.16f, true},
                            {"lower right of the hook", 0.078f, 0.082f, true},
                            {"lower left, open", -0.078f, 0.082f, false},
                            {"the middle of the hook, open", 0, 0.16f, false},
                            {"the stem", 0, 0.01f, true},
                            {"the dot", 0, -0.11f, true}};
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.where);
        const Rgb colour = MeanAround(at(probe.x, probe.y), 1);
        EXPECT_EQ(Yellow(colour), probe.yellow) << colour.r << "," << colour.g << "," << colour.b;
    }
}

}  // namespace
}  // namespace qf::enemytesting
