#pragma once

// The gameplay test world over a copy of the repository's templates plus the test's own, with a
// physics world and a headless UI, every component of the gameplay registered and a root
// container holding the character config, a recording audio service and the enemy config: enough
// to load the player, the test room, the elevator and test targets and run them frame by frame.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/di/Container.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/foundation/Random.h"
#include "game/gameplay/character/AbstractCharacter.h"
#include "game/gameplay/character/CharacterConfig.h"
#include "game/gameplay/enemies/IEnemyConfig.h"
#include "game/gameplay/projectiles/BulletCasingView.h"
#include "game/gameplay/projectiles/ProjectileView.h"
#include "game/services/audio/IAudioService.h"
#include "game/ui/WidgetComponents.h"
#include "tests/game/gameplay/support/GameplayTestWorld.h"

namespace qf::gameplaytesting {

// Every effect and footstep call, in order.
class RecordingAudio : public IAudioService {
  public:
    struct Sfx {
        SfxClipType type;
        int index;
        float pitch;
    };

    bool MusicEnabled() const override { return true; }
    void SetMusicEnabled(bool) override {}
    bool SfxEnabled() const override { return true; }
    void SetSfxEnabled(bool) override {}
    void SetMuteAll(bool) override {}
    void PlaySfx(SfxClipType type, int index, float pitch) override { sfx.push_back({type, index, pitch}); }
    void PlaySteps(bool play) override {
        steps.push_back(play);
        stepsPlaying = play;
    }

    int Count(SfxClipType type) const {
        int count = 0;
        for (const Sfx& played : sfx) count += played.type == type ? 1 : 0;
        return count;
    }

    std::vector<Sfx> sfx;
    std::vector<bool> steps;
    bool stepsPlaying = false;
};

class FixedEnemyConfig : public IEnemyConfig {
  public:
    std::shared_ptr<engine::render::Material> LineOfSightMaterialBlue() const override { return material; }
    std::shared_ptr<engine::render::Material> LineOfSightMaterialRed() const override { return material; }
    double RateOfFire() const override { return 1; }
    float WalkingSpeed() const override { return 1; }
    float RunningSpeed() const override { return 2; }
    std::shared_ptr<engine::render::Material> CircleMaterialActive() const override { return active; }
    std::shared_ptr<engine::render::Material> CircleMaterialNeutral() const override { return neutral; }
    float LifeAmount() const override { return 3; }
    std::shared_ptr<engine::render::Material> LineOfSightMaterialYellow() const override { return material; }
    float ShootingVariationInDegree() const override { return 0; }

    std::shared_ptr<engine::render::Material> material = std::make_shared<engine::render::Material>();
    std::shared_ptr<engine::render::Material> active = std::make_shared<engine::render::Material>();
    std::shared_ptr<engine::render::Material> neutral = std::make_shared<engine::render::Material>();
};

// The gameplay scene's components and the widgets, for the player's health bar and border glow.
inline engine::scene::ComponentRegistry& Registry() {
    static engine::scene::ComponentRegistry registry;
    [[maybe_unused]] static const bool registered = [] {
        RegisterGameplaySceneComponents(registry);
        RegisterWidgetComponents(&registry);
        return true;
    }();
    return registry;
}

// A test target: an enemy view on a humanoid with a hit volume and an aim point, no weapon. Its
// tag and its side come from the enemy view.
inline const char* kTargetTemplate = R"({"objects": [{
  "id": "target", "name": "Target", "layer": 8,
  "components": [
    {"type": "CharacterController", "id": "controller", "fields": {"_radius": 0.35, "_height": 1.8, "_center": [0, 0.9, 0]}},
    {"type": "CapsuleCollider", "id": "hitVolume", "fields": {"_isTrigger": true, "_radius": 0.4, "_height": 1.8, "_center": [0, 0.9, 0]}},
    {"type": "EnemyView", "fields": {"_characterView": {"ref": "view"}, "_shootingRadiusView": {"ref": "ring"},
      "_bloodFx1": {"template": "templates/gameplay/effects/Blood.json"}}},
    {"type": "CharacterView", "id": "view", "fields": {
      "_animator": {"ref": "figure/animator"}, "_characterController": {"ref": "controller"},
      "_characterRig": {"ref": "rig"}, "_characterRagDoll": {"ref": "ragdoll"},
      "_characterWeaponView": {"ref": "weapons"}, "_aimingTarget": {"ref": "aimPoint"},
      "_meshRenderer": {"ref": "figure/meshChest"}}},
    {"type": "CharacterRig", "id": "rig", "fields": {
      "_rigBuilder": {"ref": "figure/rigBuilder"}, "_bodyAimRig": {"ref": "figure/bodyAimRig"},
      "_aimConstraints": [{"ref": "figure/aimSpine"}, {"ref": "figure/aimSpine1"}, {"ref": "figure/aimHead"}],
      "CharacterWeaponView": {"ref": "weapons"}}},
    {"type": "CharacterWeaponView", "id": "weapons"}
  ],
  "children": [
    {"id": "figure", "template": "templates/characters/Humanoid.json", "components": [
      {"type": "CharacterRagDoll", "id": "ragdoll", "fields": {
        "_head": {"ref": "figure/Head"}, "_hips": {"ref": "figure/Hips"},
        "_colliders": [{"ref": "figure/Hips"}, {"ref": "figure/Spine1"}, {"ref": "figure/Head"}],
        "_rigidbodies": [{"ref": "figure/Hips"}, {"ref": "figure/Spine1"}, {"ref": "figure/Head"}],
        "_characterController": {"ref": "controller"}, "_animator": {"ref": "figure/animator"}}}]},
    {"id": "aimPoint", "name": "AimPoint", "transform": {"position": [0, 1.25, 0]}},
    {"name": "Ring", "components": [
      {"type": "MeshRenderer", "id": "ringRenderer", "fields": {"_mesh": "Quad", "_shader": "DashedRing"}},
      {"type": "ShootingRadiusView", "id": "ring", "fields": {"_renderer": {"ref": "ringRenderer"}, "Radius": 1}}]}
  ]
}]})";

class GameplayWorld : public GameplayTestWorld {
  protected:
    GameplayWorld()
        : GameplayTestWorld(Registry(), "qf-gameplay", kPhysics | kHeadlessUi | kAuthoredContent) {
        Write("templates/test/Target.json", kTargetTemplate);
        engine::ui::SpriteLibrary::Global().Clear();
        Random::Shared().SetSeed(7);
        container->Bind<ICharacterConfig>().FromInstance(
            std::static_pointer_cast<ICharacterConfig>(characterConfig));
        container->Bind<IAudioService>().FromInstance(std::static_pointer_cast<IAudioService>(audio));
        container->Bind<IEnemyConfig>().FromInstance(std::static_pointer_cast<IEnemyConfig>(enemyConfig));
        BindRecordingLogger(*container);
    }

    ~GameplayWorld() override {
        EndWorlds();
        container->DropInstances();
    }

    // A copy of the template in the active scene, injected from the root container, awake.
    engine::scene::GameObject& Spawn(const std::string& file, glm::vec3 position = glm::vec3(0.0f),
                                     glm::vec3 eulerDegrees = glm::vec3(0.0f)) {
        engine::scene::InstantiateOptions options;
        options.position = position;
        options.rotation = engine::scene::EulerDegrees(eulerDegrees);
        options.container = container.get();
        return manager->Instantiate(manager->LoadTemplate(file), options);
    }

    // A bullet of the shooter's (none: of no side) from `from` towards `to`, pushed as the views
    // push theirs.
    ProjectileView& Shoot(AbstractCharacter* shooter, glm::vec3 from, glm::vec3 to, float force = 1500,
                          const std::string& file = "templates/gameplay/Bullet.json") {
        return LaunchBullet(Spawn(file, from), shooter, to, force);
    }

    // Bullets and casings alive now.
    int Bullets() const { return static_cast<int>(manager->FindObjectsOfType<ProjectileView>().size()); }
    int Casings() const { return static_cast<int>(manager->FindObjectsOfType<BulletCasingView>().size()); }

    // A static box on the default layer.
    engine::scene::GameObject& Wall(glm::vec3 center, glm::vec3 size, const std::string& tag = "Untagged");

    std::shared_ptr<engine::di::Container> container = engine::di::Container::Create();
    std::shared_ptr<RecordingAudio> audio = std::make_shared<RecordingAudio>();
    std::shared_ptr<FixedEnemyConfig> enemyConfig = std::make_shared<FixedEnemyConfig>();
    std::shared_ptr<CharacterConfig> characterConfig = std::make_shared<CharacterConfig>(
        CharacterConfig::Fields{.ForceBulletMultiplier = 400, .RunningSpeedConstant = 4, .ForceCasing = 150});
};

inline engine::scene::GameObject& GameplayWorld::Wall(glm::vec3 center, glm::vec3 size,
                                                      const std::string& tag) {
    engine::scene::GameObject& wall = manager->CreateGameObject("Wall");
    wall.SetTag(tag);
    wall.GetTransform().SetPosition(center);
    wall.GetTransform().SetLocalScale(size);
    wall.AddComponent<engine::physics::BoxCollider>();
    return wall;
}

}  // namespace qf::gameplaytesting
