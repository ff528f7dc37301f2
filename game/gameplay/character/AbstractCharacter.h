#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/effects/ParticleEffect.h"

namespace engine::di {
class Container;
}

namespace qf {

class IAudioService;
class ICharacterConfig;
class ILogger;
class LineOfSightView;
class ProjectileView;

// The base of the player's character and of every enemy, on the character's root object: turns
// the controller's speed into the run animation, turns towards the aim target, feeds bullet hits
// from its trigger volume into OnHit and performs the death (stop, drop the aim, ragdoll pushed
// along the killing bullet, drop the weapon).
//
// Bullets carry their shooter and side: a character ignores its own bullets, and a bullet only
// hurts the other side, so enemies never hurt each other. The killing bullet's flight direction is
// kept at the hit, so the death push never reads a bullet that has gone since.
//
// Authored fields of every character: "_characterView", "_bloodFx1" (template copied at every
// hit), "_bloodFx2" (unused), "_bloodFx3" (effect played at death).
class AbstractCharacter : public engine::scene::Component {
  public:
    ~AbstractCharacter() override;

    template <class T>
    static void DescribeCharacterFields(engine::scene::FieldList<T>& fields) {
        fields.Add("_characterView", &AbstractCharacter::_characterView)
            .Template("_bloodFx1", &AbstractCharacter::_bloodFx1)
            .Add("_bloodFx2", &AbstractCharacter::_bloodFx2)
            .Add("_bloodFx3", &AbstractCharacter::_bloodFx3);
    }

    // Resolves the logger (optional), the character config and the audio service, then Setup.
    void Inject(engine::di::Container& container) override;
    void Setup(std::shared_ptr<ILogger> logger, std::shared_ptr<ICharacterConfig> characterConfig,
               std::shared_ptr<IAudioService> audioService);

    bool IsAiming() const noexcept { return _isAiming; }
    // Null when there is none or it has gone.
    engine::scene::Transform* AimingTarget() const noexcept { return _aimingTarget.Get(); }
    bool IsAlive() const noexcept { return _isAlive; }
    // True for the player's character: bullets hurt only the other side.
    virtual bool IsPlayerCharacter() const { return false; }

    engine::rx::Observable<engine::rx::Unit> OnHit() const { return _hitSubject; }
    qf::LineOfSightView* LineOfSightView() const;
    // Where others aim at this character.
    engine::scene::Transform* TargetTransform() const;
    engine::scene::Transform& Transform() const noexcept { return GetTransform(); }
    glm::vec3 Position() const { return GetTransform().Position(); }
    qf::CharacterView& CharacterView() const;

    // What entered the trigger volume last, whatever its tag; null once it has gone.
    engine::scene::Transform* LastProjectileHit() const noexcept { return _lastProjectileHit.Get(); }
    // The flight direction of the last bullet that hit; zero before the first.
    const glm::vec3& LastHitDirection() const noexcept { return _lastHitDirection; }
    float HorizontalSpeed() const noexcept { return _horizontalSpeed; }

    // None clears the aim.
    void SetAimingTarget(engine::scene::Handle<engine::scene::Transform> target);
    // The controller's horizontal speed to the animator's "Speed" and playback rate.
    void CharacterSpeed();
    // Turns the root about the vertical axis towards the aim target, at once.
    void CharacterAiming();
    virtual void TriggerDeath();
    // Ejects one shell casing from the selected weapon.
    void SpawnCasing();

    // A random unit direction within `angle` degrees of the rotation's forward axis (or of the
    // direction), from the game's shared random source.
    static glm::vec3 GetPointOnUnitSphereCap(const glm::quat& rotation, float angle);
    static glm::vec3 GetPointOnUnitSphereCap(const glm::vec3& direction, float angle);

  protected:
    AbstractCharacter();

    void OnTriggerEnter(engine::scene::GameObject& other) override;

    // The shot of both sides, only while aiming: a copy of the bullet template at the muzzle,
    // facing the aim target and carrying this character as its shooter, pushed once with `force`
    // along a direction within `spreadDegrees` of its facing; then a casing is ejected.
    void Shoot(engine::scene::GameObject* bulletTemplate, float force, float spreadDegrees);

    const std::shared_ptr<ICharacterConfig>& CharacterConfig() const noexcept { return _characterConfig; }
    const std::shared_ptr<IAudioService>& AudioService() const noexcept { return _audioService; }

  private:
    // A bullet of this character or of its own side.
    bool IsFriendly(const ProjectileView& projectile) const;

    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<ICharacterConfig> _characterConfig;
    std::shared_ptr<IAudioService> _audioService;
    engine::scene::Handle<qf::CharacterView> _characterView;
    engine::scene::Handle<ParticleEffect> _bloodFx1;
    engine::scene::Handle<ParticleEffect> _bloodFx2;
    engine::scene::Handle<ParticleEffect> _bloodFx3;

    bool _isAiming = false;
    engine::scene::Handle<engine::scene::Transform> _aimingTarget;
    float _horizontalSpeed = 0;
    glm::vec3 _dir{0.0f};
    bool _isAlive = true;
    std::shared_ptr<engine::rx::Subject<engine::rx::Unit>> _hitSubject;
    engine::scene::Handle<engine::scene::Transform> _lastProjectileHit;
    glm::vec3 _lastHitDirection{0.0f};
};

}  // namespace qf
