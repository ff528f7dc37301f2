#pragma once

// A level run headless frame by frame: a frame loop at 50 frames a second (one physics step per
// frame), a scene manager over a copy of the repository's templates, the physics and navigation
// worlds, and a level context built the way the game builds it (after the scene's objects exist,
// before they are injected and woken) with the enemy installer, the level model and the player's
// view. The player model, audio, floating texts and camera are recording doubles.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimComponents.h"
#include "engine/device/Screen.h"
#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/VirtualClock.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/components/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/Random.h"
#include "game/foundation/components/FoundationUiComponents.h"
#include "game/foundation/dispatcher/Dispatcher.h"
#include "game/foundation/logging/ILogger.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/TimeProvider.h"
#include "game/foundation/time/TimeScaleService.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/gameplay/character/CharacterConfig.h"
#include "game/gameplay/effects/EffectComponents.h"
#include "game/gameplay/enemies/EnemyComponents.h"
#include "game/gameplay/enemies/EnemyConfig.h"
#include "game/gameplay/enemies/EnemyInitializer.h"
#include "game/gameplay/enemies/EnemyInstaller.h"
#include "game/gameplay/enemies/EnemyPresenter.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"
#include "game/gameplay/level/LevelModel.h"
#include "game/gameplay/lineofsight/LineOfSightComponents.h"
#include "game/gameplay/navigation/NavigationComponents.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/projectiles/ProjectileView.h"
#include "game/ui/UiFrameworkComponents.h"
#include "tests/game/gameplay/enemies/EnemyTestDoubles.h"
#include "tests/support/RecordingLogger.h"

namespace qf::enemytesting {

inline engine::scene::ComponentRegistry& Registry() {
    static engine::scene::ComponentRegistry registry;
    static const bool registered = [] {
        engine::physics::RegisterPhysicsComponents(registry);
        engine::anim::RegisterAnimComponents(registry);
        engine::render::RegisterRenderComponents(registry);
        engine::navigation::RegisterNavigationComponents(registry);
        engine::ui::RegisterUiComponents(&registry);
        RegisterFoundationUiComponents(&registry);
        RegisterUiFrameworkComponents(registry);
        RegisterEffectComponents(registry);
        RegisterLineOfSightComponents(registry);
        RegisterNavigationComponents(registry);
        RegisterGameplayComponents(registry);
        RegisterEnemyComponents(registry);
        return true;
    }();
    (void)registered;
    return registry;
}

// One enemy placed in a level: where, which way it faces, and its authored patrol steps as JSON.
struct EnemyPlacement {
    glm::vec3 position{0.0f};
    float yaw = 0;
    std::string actions = "[]";
};

class EnemyWorld : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.02f;
    static constexpr int kLevelIndex = 3;

    EnemyWorld() : _folder(MakeFolder()) {
        for (const char* part : {"templates", "ui"}) {
            std::filesystem::copy(std::filesystem::path(QF_SOURCE_DIR) / "content" / part, _folder / part,
                                  std::filesystem::copy_options::recursive);
        }
        Random::Shared().SetSeed(11);
        manager = std::make_unique<engine::scene::SceneManager>(
            loop, engine::scene::SceneManagerOptions{_folder, &Registry()});
        physics = std::make_unique<engine::physics::PhysicsWorld>(loop, *manager);
        navigation = std::make_unique<engine::navigation::NavigationWorld>(loop, *manager);

        CharacterConfig::Fields character;
        character.ForceBulletMultiplier = 300;
        character.RunningSpeedConstant = 3;
        character.ForceCasing = 150;
        root->Bind<ICharacterConfig>().FromInstance(
            std::static_pointer_cast<ICharacterConfig>(std::make_shared<CharacterConfig>(character)));
        root->Bind<IAudioService>().FromInstance(std::static_pointer_cast<IAudioService>(audio));
        root->Bind<IFloatingTextSpawner>().FromInstance(
            std::static_pointer_cast<IFloatingTextSpawner>(texts));
        root->Bind<IGameplayCameraPresenter>().FromInstance(
            std::static_pointer_cast<IGameplayCameraPresenter>(camera));
        root->Bind<IPlayerModel>().FromInstance(std::static_pointer_cast<IPlayerModel>(playerModel));
        root->Bind<ITimeProvider, ITimeUpdater>().FromInstance(time);
        root->Bind<IDispatcher>().FromInstance(std::static_pointer_cast<IDispatcher>(dispatcher));
        root->Bind<ITimeScaleService>().FromInstance(std::static_pointer_cast<ITimeScaleService>(timeScale));
        // Read when the level's objects are injected, so a test may change it before loading.
        root->Bind<IEnemyConfig>().FromMethod([this](engine::di::Container&) { return enemyConfig; });
        root->Bind<ILogger>().FromMethod(
            [](engine::di::Container&) { return std::make_shared<qf::testing::RecordingLogger>(); });
    }

    ~EnemyWorld() override {
        EndLevel();
        navigation.reset();
        physics.reset();
        manager.reset();
        ui.reset();
        root->DropInstances();
        rootScope->Dispose();
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

    // A 30 x 30 m floor with its top at y = 0, the player at `player` facing `playerYaw`, the
    // enemies, and `extra` objects (JSON, each with a leading comma).
    void LoadLevel(glm::vec3 player, float playerYaw, const std::vector<EnemyPlacement>& enemies,
                   const std::string& extra = "") {
        std::string objects =
            R"({"name": "Floor", "tag": "Floor", "transform": {"position": [0, -0.5, 0], "scale": [30, 1, 30]},
                "components": [{"type": "BoxCollider"}]})";
        objects += ",\n" + Placed("templates/characters/Player.json", player, playerYaw, "");
        for (const EnemyPlacement& enemy : enemies) {
            objects += ",\n" + Placed("templates/gameplay/Enemy.json", enemy.position, enemy.yaw,
                                      R"(, "overrides": {"patrolPath": {"fields": {"_actions": )" +
                                          enemy.actions + "}}}");
        }
        objects += extra;
        Write("scenes/Level.json", "{\"objects\": [" + objects + "]}");
        manager->RegisterScene(kLevelIndex, "scenes/Level.json");
        manager->SetSceneContainerProvider(
            [this](engine::scene::Scene& scene) { return BuildLevelContext(scene); });
        manager->LoadSceneNow(kLevelIndex);
        ASSERT_EQ(navigation->BuildFromLoadedScenes(), "");
    }

    // The level's context, as the gameplay scene builds it.
    std::shared_ptr<engine::di::Container> BuildLevelContext(engine::scene::Scene& scene) {
        level = std::make_unique<engine::di::Context>(root);
        level->AddInstaller([this, &scene](engine::di::Container& container) {
            container.Bind<IDisposer>().FromInstance(std::static_pointer_cast<IDisposer>(levelScope));
            PlayerView* view = scene.FindObjectOfType<PlayerView>();
            if (!view) throw std::logic_error("The level has no player");
            // The scene owns the view; the container only hands it out.
            container.Bind<PlayerView>().FromInstance(
                std::shared_ptr<PlayerView>(std::shared_ptr<void>(), view));
            EnemyInstaller().InstallBindings(container);
            container.BindInterfacesTo<LevelModel>().AsSingle();
        });
        level->Run();
        if (afterBuild) afterBuild(scene, *level->GetContainer());
        return level->GetContainer();
    }

    void EndLevel() {
        if (!level) return;
        levelScope->Dispose();
        level->Dispose();
        level.reset();
        levelScope = std::make_shared<Disposer>();
    }

    // A bullet of `shooter` from `from` towards `to`, pushed as a character's shot is.
    void FireBullet(AbstractCharacter& shooter, glm::vec3 from, glm::vec3 to) {
        engine::scene::GameObject& bullet = manager->Instantiate(
            manager->LoadTemplate("templates/gameplay/Bullet.json"), from, glm::quat(1, 0, 0, 0));
        bullet.GetTransform().LookAt(to);
        bullet.GetComponent<ProjectileView>()->SetShooter(&shooter);
        bullet.GetComponent<engine::physics::Rigidbody>()->AddForce(bullet.GetTransform().Forward() *
                                                                    1500.0f);
    }

    // The player's shot at an enemy's aim point.
    void ShootAt(EnemyView& enemy) {
        FireBullet(Player(), Player().Position() + glm::vec3(0, 1.3f, 0.3f),
                   enemy.TargetTransform()->Position());
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
    // Runs frames until the condition holds; false when it never did within the limit.
    bool RunUntil(const std::function<bool()>& condition, float limitSeconds = 10) {
        const int limit = static_cast<int>(std::lround(limitSeconds / kFrame));
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            loop.RunFrame();
        }
        return condition();
    }

    std::shared_ptr<IEnemyViewPool> Pool() const { return level->GetContainer()->Resolve<IEnemyViewPool>(); }
    EnemyView& Enemy(std::size_t index = 0) const { return *Pool()->EnemyViews().at(index); }
    EnemyPresenter& Presenter(std::size_t index = 0) const {
        return *level->GetContainer()->Resolve<EnemyInitializer>()->Presenters().at(index);
    }
    EnemyState State(std::size_t index = 0) const { return Presenter(index).Machine()->State(); }
    PlayerView& Player() const { return *manager->FindObjectOfType<PlayerView>(); }

    void Write(const std::string& file, const std::string& text) const {
        const std::filesystem::path path = _folder / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    static std::string Vec(glm::vec3 v) {
        return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
    }

  private:
    static std::string Placed(const std::string& file, glm::vec3 position, float yaw,
                              const std::string& more) {
        return R"({"template": ")" + file + R"(", "transform": {"position": )" + Vec(position) +
               R"(, "rotation": [0, )" + std::to_string(yaw) + ", 0]}" + more + "}";
    }

    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qf-enemies-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        return pattern;
    }

    std::filesystem::path _folder;

  protected:
    engine::device::Screen::Override screen{1080, 1920};
    std::shared_ptr<engine::loop::VirtualClock> clock = std::make_shared<engine::loop::VirtualClock>(kFrame);
    engine::loop::FrameLoop loop{{clock, kFrame, 8}};
    engine::loop::FrameLoop::CurrentGuard current{loop};
    std::unique_ptr<engine::ui::UiSystem> ui = std::make_unique<engine::ui::UiSystem>();
    std::unique_ptr<engine::scene::SceneManager> manager;
    std::unique_ptr<engine::physics::PhysicsWorld> physics;
    std::unique_ptr<engine::navigation::NavigationWorld> navigation;

    std::shared_ptr<engine::di::Container> root = engine::di::Container::Create();
    std::shared_ptr<Disposer> rootScope = std::make_shared<Disposer>();
    std::shared_ptr<Disposer> levelScope = std::make_shared<Disposer>();
    std::shared_ptr<TimeProvider> time = std::make_shared<TimeProvider>();
    std::shared_ptr<Dispatcher> dispatcher = std::make_shared<Dispatcher>(time, rootScope);
    std::shared_ptr<TimeScaleService> timeScale = std::make_shared<TimeScaleService>(loop);
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<RecordingFloatingText> texts = std::make_shared<RecordingFloatingText>();
    std::shared_ptr<RecordingCamera> camera = std::make_shared<RecordingCamera>();
    std::shared_ptr<FakePlayerModel> playerModel = std::make_shared<FakePlayerModel>();
    std::shared_ptr<EnemyConfig> enemyConfig = std::make_shared<EnemyConfig>(ConfigFields(5, 1));
    std::unique_ptr<engine::di::Context> level;
    // Runs once the level's context is built, before the scene's objects are injected and woken.
    std::function<void(engine::scene::Scene&, engine::di::Container&)> afterBuild;
};

}  // namespace qf::enemytesting
