// A steady frame of the test level allocates nothing. The level runs as the gameplay scene runs it
// (its context with the enemies, the player's presenter and model, the level model and the
// elevator, built before the scene's objects are injected), with a scripted stick and recording
// services; allocations are counted through the sanitizer's allocation hook, which sees malloc and
// operator new alike, so the dev build checks it on every run.
#include <gtest/gtest.h>

#include "tests/support/AllocationHook.h"

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/di/Context.h"
#include "engine/loop/Phase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/foundation/container/TemplateBindingExtensions.h"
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

namespace qf::enemytesting {
namespace {

using gameplaytesting::CountingScenes;
using gameplaytesting::ScriptedStick;

// The gameplay scene's level, its navigation surface and its screen-border glow.
constexpr const char* kScene = R"({"objects": [
    {"id": "level", "template": "templates/gameplay/TestLevel.json", "name": "Level"},
    {"name": "NavMeshSurface", "components": [{"type": "NavMeshSurface"}]},
    {"id": "glow", "template": "templates/feedback/BorderGlow.json", "name": "GameplayCanvas"}]})";

class SteadyFrameTest : public EnemyWorld {
  protected:
    // The border glow is a widget, which the enemies' own tests have no use for.
    SteadyFrameTest() { RegisterWidgetComponents(&Registry()); }
    ~SteadyFrameTest() override {
        if (_ticks) _ticks->Dispose();
        if (_lateTicks) _lateTicks->Dispose();
    }

    void LoadTestLevel() {
        Write("scenes/TestLevel.json", kScene);
        manager->RegisterScene(kLevelIndex, "scenes/TestLevel.json");
        manager->SetSceneContainerProvider(
            [this](engine::scene::Scene& scene) { return BuildGameplayContext(scene); });
        manager->LoadSceneNow(kLevelIndex);
        _ticks = loop.AddHandler(engine::loop::Phase::Update, [this] { level->Tick(); });
        _lateTicks = loop.AddHandler(engine::loop::Phase::LateUpdate, [this] { level->LateTick(); });
    }

    // The game's gameplay context, less the touch control and the camera, which the test scripts.
    std::shared_ptr<engine::di::Container> BuildGameplayContext(engine::scene::Scene& scene) {
        level = std::make_unique<engine::di::Context>(root);
        level->AddInstaller([this, &scene](engine::di::Container& container) {
            PlayerView* player = scene.FindObjectOfType<PlayerView>();
            ElevatorView* elevator = scene.FindObjectOfType<ElevatorView>(true);
            UiBorderGlowView* glow = scene.FindObjectOfType<UiBorderGlowView>(true);
            if (!player || !elevator || !glow) throw std::logic_error("The test level is incomplete");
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
        });
        level->Run();
        return level->GetContainer();
    }

    int EnemiesIn(EnemyState state) const {
        int count = 0;
        for (std::size_t i = 0; i < Pool()->EnemyViews().size(); ++i) count += State(i) == state ? 1 : 0;
        return count;
    }

    std::shared_ptr<ScriptedStick> stick = std::make_shared<ScriptedStick>();
    std::shared_ptr<CountingScenes> scenes = std::make_shared<CountingScenes>();

  private:
    engine::rx::DisposablePtr _ticks;
    engine::rx::DisposablePtr _lateTicks;
};

TEST_F(SteadyFrameTest, AFrameOfTheTestLevelAtPeaceAllocatesNothing) {
    if (!test_support::InstallAllocationHook())
        GTEST_SKIP() << "allocations are counted in the sanitizer build";
    LoadTestLevel();
    // As authored the player opens with a shot at the guard in its view: a bullet, blood and a
    // falling body are play changing, not a steady frame. Facing the south wall it sees nobody,
    // and both guards stand beyond the reach of their cones.
    Player().GetTransform().SetRotation(engine::scene::EulerDegrees({0, 180, 0}));
    // A still cone in a still world keeps its outline; a crate out of everyone's reach, nudged
    // every frame, has the cones traced anew each frame all the same.
    engine::scene::GameObject& crate = manager->CreateGameObject("Crate");
    crate.GetTransform().SetPosition({0, 0.5f, -40});
    crate.AddComponent<engine::physics::BoxCollider>();
    float nudge = 0.01f;
    engine::rx::DisposablePtr nudging = loop.AddHandler(engine::loop::Phase::Update, [&] {
        nudge = -nudge;
        crate.GetTransform().SetPosition(crate.GetTransform().Position() + glm::vec3(nudge, 0, 0));
    });
    // Time for the controllers to settle and every list of the frame to reach its size.
    Seconds(2);
    ASSERT_EQ(Pool()->EnemyViews().size(), 2u);
    ASSERT_EQ(EnemiesIn(EnemyState::Patrol), 2);
    std::uint64_t cones[2];
    for (std::size_t i = 0; i < 2; ++i) cones[i] = Enemy(i).LineOfSightView()->LineOfSightMesh()->Version();

    test_support::StartCountingAllocations();
    Frames(100);
    const long allocations = test_support::StopCountingAllocations();

    EXPECT_EQ(allocations, 0);
    // It did play: each guard's cone was traced anew every frame and kept its colour, and the
    // player stands unharmed.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_GE(Enemy(i).LineOfSightView()->LineOfSightMesh()->Version() - cones[i], 100u) << i;
        EXPECT_EQ(State(i), EnemyState::Patrol) << i;
    }
    EXPECT_TRUE(manager->FindObjectsOfType<ProjectileView>().empty());
    EXPECT_EQ(level->GetContainer()->Resolve<IPlayerModel>()->Life()->Value(), 5);
    nudging->Dispose();
}

}  // namespace
}  // namespace qf::enemytesting
