#pragma once

// A level run headless frame by frame: the gameplay test world over a copy of the repository's
// templates, with the physics and navigation worlds and a headless UI, and a level context built
// the way the game builds it (after the scene's objects exist, before they are injected and woken)
// with the enemy installer, the level model and the player's view. The player model, audio,
// floating texts and camera are recording doubles.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/Random.h"
#include "game/foundation/dispatcher/Dispatcher.h"
#include "game/foundation/scopes/Disposer.h"
#include "game/foundation/time/TimeProvider.h"
#include "game/foundation/time/TimeScaleService.h"
#include "game/gameplay/character/CharacterConfig.h"
#include "game/gameplay/enemies/EnemyConfig.h"
#include "game/gameplay/enemies/EnemyInitializer.h"
#include "game/gameplay/enemies/EnemyInstaller.h"
#include "game/gameplay/enemies/EnemyPresenter.h"
#include "game/gameplay/enemies/EnemyView.h"
#include "game/gameplay/enemies/IEnemyViewPool.h"
#include "game/gameplay/level/LevelModel.h"
#include "game/gameplay/navigation/NavigationComponents.h"
#include "game/gameplay/player/PlayerView.h"
#include "game/gameplay/projectiles/ProjectileView.h"
#include "tests/game/gameplay/enemies/EnemyTestDoubles.h"
#include "tests/game/gameplay/support/GameplayTestWorld.h"

namespace qf::enemytesting {

// The gameplay scene's components and the navigation's, for the agents that walk the guards.
inline engine::scene::ComponentRegistry& Registry() {
    static engine::scene::ComponentRegistry registry;
    [[maybe_unused]] static const bool registered = [] {
        gameplaytesting::RegisterGameplaySceneComponents(registry);
        engine::navigation::RegisterNavigationComponents(registry);
        RegisterNavigationComponents(registry);
        return true;
    }();
    return registry;
}

// One enemy placed in a level: where, which way it faces, and its authored patrol steps as JSON.
struct EnemyPlacement {
    glm::vec3 position{0.0f};
    float yaw = 0;
    std::string actions = "[]";
};

class EnemyWorld : public gameplaytesting::GameplayTestWorld {
  protected:
    static constexpr int kLevelIndex = 3;

    EnemyWorld()
        : GameplayTestWorld(Registry(), "qf-enemies",
                            kPhysics | kNavigation | kHeadlessUi | kAuthoredContent) {
        Random::Shared().SetSeed(11);
        root->Bind<ICharacterConfig>().FromInstance(std::static_pointer_cast<ICharacterConfig>(
            std::make_shared<CharacterConfig>(CharacterConfig::Fields{
                .ForceBulletMultiplier = 300, .RunningSpeedConstant = 3, .ForceCasing = 150})));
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
        gameplaytesting::BindRecordingLogger(*root);
    }

    ~EnemyWorld() override {
        EndLevel();
        EndWorlds();
        root->DropInstances();
        rootScope->Dispose();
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
        manager->SetSceneContainerProvider(
            [this](engine::scene::Scene& scene) { return BuildLevelContext(scene); });
        LoadSceneText(kLevelIndex, "scenes/Level.json", "{\"objects\": [" + objects + "]}");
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
        gameplaytesting::LaunchBullet(
            manager->Instantiate(manager->LoadTemplate("templates/gameplay/Bullet.json"), from,
                                 glm::quat(1, 0, 0, 0)),
            &shooter, to, 1500.0f);
    }

    // The player's shot at an enemy's aim point.
    void ShootAt(EnemyView& enemy) {
        FireBullet(Player(), Player().Position() + glm::vec3(0, 1.3f, 0.3f),
                   enemy.TargetTransform()->Position());
    }

    std::shared_ptr<IEnemyViewPool> Pool() const { return level->GetContainer()->Resolve<IEnemyViewPool>(); }
    EnemyView& Enemy(std::size_t index = 0) const { return *Pool()->EnemyViews().at(index); }
    EnemyPresenter& Presenter(std::size_t index = 0) const {
        return *level->GetContainer()->Resolve<EnemyInitializer>()->Presenters().at(index);
    }
    EnemyState State(std::size_t index = 0) const { return Presenter(index).Machine()->State(); }
    PlayerView& Player() const { return *manager->FindObjectOfType<PlayerView>(); }

    static std::string Vec(glm::vec3 v) { return gameplaytesting::JsonVec(v); }

  private:
    static std::string Placed(const std::string& file, glm::vec3 position, float yaw,
                              const std::string& more) {
        return R"({"template": ")" + file + R"(", "transform": {"position": )" + Vec(position) +
               R"(, "rotation": [0, )" + std::to_string(yaw) + ", 0]}" + more + "}";
    }

  protected:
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
