/*
 * Each double that records appends its calls, in order, to a public vector, and a test reads that
 * vector after driving the enemy code. The player double works the other way round: its getters
 * return public members that the test sets up or changes. The recorders never empty their vectors,
 * so entries add up over a whole test. The helpers at the end fill an enemy configuration with
 * fixed values, leaving only life and rate of fire to the caller.
 */
#pragma once

// Recording stand-ins for the services an enemy talks to, in a namespace of their own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/foundation/Color.h"
#include "game/gameplay/camera/IGameplayCameraPresenter.h"
#include "game/gameplay/enemies/EnemyConfig.h"
#include "game/gameplay/player/IPlayerModel.h"
#include "game/services/audio/IAudioService.h"
#include "game/ui/floatingtext/IFloatingTextSpawner.h"

namespace qf::enemytesting {

struct PlayedSfx {
    SfxClipType Type;
    int Index;
    float Pitch;
};

class RecordingAudio : public IAudioService {
  public:
    using Interfaces = std::tuple<IAudioService>;

    // Both switches stay on whatever the setters are given, so code that asks before playing still
    // reaches the recorder.
    bool MusicEnabled() const override { return true; }
    void SetMusicEnabled(bool) override {}
    bool SfxEnabled() const override { return true; }
    void SetSfxEnabled(bool) override {}
    void SetMuteAll(bool) override {}
    void PlaySfx(SfxClipType type, int index, float pitch) override {
        played.push_back({type, index, pitch});
    }
    // Steps are dropped, so `played` holds nothing but PlaySfx calls.
    void PlaySteps(bool) override {}

    // Keeps the order of playing and returns copies, so a result taken earlier does not change
    // when more sounds follow.
    std::vector<PlayedSfx> Of(SfxClipType type) const {
        std::vector<PlayedSfx> found;
        for (const PlayedSfx& sound : played)
            if (sound.Type == type) found.push_back(sound);
        return found;
    }

    std::vector<PlayedSfx> played;
};

struct SpawnedText {
    glm::vec3 Position;
    std::string Text;
    Color Tint;
};

class RecordingFloatingText : public IFloatingTextSpawner {
  public:
    using Interfaces = std::tuple<IFloatingTextSpawner>;

    void Spawn(const glm::vec3& position, const std::string& text, const Color& color) override {
        spawned.push_back({position, text, color});
    }

    std::vector<SpawnedText> spawned;
};

struct Shake {
    bool IsPlayer;
    bool StealthHit;
};

class RecordingCamera : public IGameplayCameraPresenter {
  public:
    using Interfaces = std::tuple<IGameplayCameraPresenter>;

    void AddShake(bool isPlayer, bool stealthHit) override { shakes.push_back({isPlayer, stealthHit}); }

    std::vector<Shake> shakes;
};

class FakePlayerModel : public IPlayerModel {
  public:
    using Interfaces = std::tuple<IPlayerModel>;

    // Returns the member itself, so a value the test sets on `hasTarget` is the one the code under
    // test observes.
    const std::shared_ptr<engine::rx::ReactiveProperty<bool>>& HasTarget() const override {
        return hasTarget;
    }
    engine::rx::Observable<engine::rx::Unit> Fire() const override { return fire; }
    const std::shared_ptr<engine::rx::ReactiveProperty<std::int32_t>>& Life() const override { return life; }
    float Damage() const override { return damage; }
    float StealthDamage() const override { return stealthDamage; }
    // Matches the starting value of `life` below; change the two together.
    std::int32_t MaxLife() const override { return 5; }
    // Takes one life per call with no floor: from 5, a sixth hit leaves -1.
    void Hit() override { life->Set(life->Value() - 1); }

    // Read at every Damage() call, so a test may change it after a model has been given this
    // player.
    float damage = 1;
    float stealthDamage = 3;
    std::shared_ptr<engine::rx::ReactiveProperty<bool>> hasTarget =
        std::make_shared<engine::rx::ReactiveProperty<bool>>(false);
    std::shared_ptr<engine::rx::ReactiveProperty<std::int32_t>> life =
        std::make_shared<engine::rx::ReactiveProperty<std::int32_t>>(5);
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> fire =
        std::make_shared<engine::rx::Subject<engine::rx::Unit>>();
};

// Only red varies, and each call makes a new material, so two results differ as objects even with
// the same red.
inline std::shared_ptr<engine::render::Material> Tinted(float red) {
    return std::make_shared<engine::render::Material>(engine::render::ShaderKind::Unlit,
                                                      engine::render::Color(red, 0, 0, 1));
}

// Distinct materials, so a test can tell which one a state chose.
inline EnemyConfig::Fields ConfigFields(float lifeAmount = 3, float rateOfFire = 1) {
    EnemyConfig::Fields fields;
    fields.LineOfSightMaterialBlue = Tinted(0.1f);
    fields.LineOfSightMaterialYellow = Tinted(0.2f);
    fields.LineOfSightMaterialRed = Tinted(0.3f);
    fields.CircleMaterialActive = Tinted(0.4f);
    fields.CircleMaterialNeutral = Tinted(0.5f);
    fields.WalkingSpeed = 1.5f;
    fields.RunningSpeed = 3;
    // With 1, EnemyModelTests expects the next shot four frames of 0.25 s after the last.
    fields.RateOfFire = rateOfFire;
    fields.ShootingVariationInDegree = 0;
    fields.LifeAmount = lifeAmount;
    return fields;
}

}  // namespace qf::enemytesting
