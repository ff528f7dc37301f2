/*
 * Gives a character its shared combat behaviour: turning toward a target, firing bullets and
 * casings, taking missile hits and collapsing on death. Scene parts are reached through the
 * character view, while config and audio arrive by injection, which must come before the methods
 * that use them. The target set by SetAimingTarget decides both where the character turns and
 * whether a shot is fired at all. A trigger contact stores the hit's direction, and TriggerDeath
 * later turns it into the push on the ragdoll.
 */
#include "game/gameplay/character/AbstractCharacter.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/di/Container.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/foundation/Random.h"
#include "game/foundation/logging/ILogger.h"
#include "game/gameplay/character/CharacterRagDoll.h"
#include "game/gameplay/character/CharacterView.h"
#include "game/gameplay/character/ICharacterConfig.h"
#include "game/gameplay/character/LookRotation.h"
#include "game/gameplay/effects/ParticleEffect.h"
#include "game/gameplay/projectiles/BulletCasingView.h"
#include "game/gameplay/projectiles/ProjectileView.h"
#include "game/gameplay/weapons/CharacterRig.h"
#include "game/gameplay/weapons/CharacterWeaponView.h"
#include "game/gameplay/weapons/WeaponView.h"
#include "game/services/audio/IAudioService.h"

namespace qf {

using engine::scene::GameObject;
using engine::scene::Handle;

namespace {

constexpr const char* kMissileTag = "Missile";
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kCasingConeDegrees = 45;
constexpr float kCasingForceSpread = 100;
constexpr float kCasingLifetime = 5;
constexpr float kBloodLifetime = 2;
// The blood copy sits a little beyond the hit along the world's forward axis.
constexpr glm::vec3 kBloodOffset{0, 0, 0.3f};

// The parts every character must have: a missing one is an authoring error.
template <class T>
T& Require(T* part, const char* what, const AbstractCharacter& character) {
    // The message carries the character's name and the missing part, so the faulty object can be
    // found in the content.
    if (!part) throw std::logic_error("Character \"" + character.Name() + "\" has no " + what);
    return *part;
}

}  // namespace

// The subject exists from construction on, so hits can be subscribed to before injection has run.
AbstractCharacter::AbstractCharacter()
    : _hitSubject(std::make_shared<engine::rx::Subject<engine::rx::Unit>>()) {}

AbstractCharacter::~AbstractCharacter() = default;

void AbstractCharacter::Inject(engine::di::Container& container) {
    // Only the logger is optional: it is looked up with TryResolve, and Setup accepts null for it.
    Setup(container.TryResolve<ILogger>(), container.Resolve<ICharacterConfig>(),
          container.Resolve<IAudioService>());
}

void AbstractCharacter::Setup(std::shared_ptr<ILogger> logger,
                              std::shared_ptr<ICharacterConfig> characterConfig,
                              std::shared_ptr<IAudioService> audioService) {
    _logger = logger ? logger->SetTag("AbstractCharacter") : nullptr;
    _characterConfig = std::move(characterConfig);
    _audioService = std::move(audioService);
}

qf::LineOfSightView* AbstractCharacter::LineOfSightView() const { return CharacterView().LineOfSightView(); }

engine::scene::Transform* AbstractCharacter::TargetTransform() const {
    return CharacterView().AimingTarget();
}

// Precondition for nearly everything here: the view must be set before a method that goes through
// it is called.
qf::CharacterView& AbstractCharacter::CharacterView() const { return *_characterView; }

void AbstractCharacter::SetAimingTarget(Handle<engine::scene::Transform> target) {
    _aimingTarget = target;
    // A snapshot taken when the target is set. It does not follow the target's lifetime, which is
    // why CharacterAiming and Shoot look at the target again before using it.
    _isAiming = static_cast<bool>(target);
    CharacterRig& rig = Require(CharacterView().CharacterRig(), "CharacterRig", *this);
    if (_isAiming) {
        rig.SetAimTarget(std::move(target));
    } else {
        rig.ClearAiming();
    }
}

void AbstractCharacter::CharacterSpeed() {
    qf::CharacterView& view = CharacterView();
    glm::vec3 velocity = Require(view.CharacterController(), "CharacterController", *this).Velocity();
    // Vertical motion is dropped, so falling does not play as running.
    velocity.y = 0;
    _horizontalSpeed = glm::length(velocity);
    engine::anim::Animator& animator = Require(view.Animator(), "Animator", *this);
    animator.SetFloat("Speed", _horizontalSpeed);
    // Playback follows ground speed to keep the steps in pace: at speed 2 with a running constant
    // of 4 the animator runs at 0.5. Standing still uses 1, because a rate of 0 would freeze the
    // idle pose.
    animator.SetSpeed(_horizontalSpeed == 0 ? 1.0f
                                            : _horizontalSpeed / _characterConfig->RunningSpeedConstant());
}

void AbstractCharacter::CharacterAiming() {
    if (!_isAiming) return;
    const engine::scene::Transform* target = _aimingTarget.Get();
    if (!target) return;
    const glm::vec3 own = Position();
    const glm::vec3 at = target->Position();
    // The height difference is left out, so the character turns about the vertical and never tilts
    // toward a higher or lower target.
    _dir = glm::vec3(at.x - own.x, 0, at.z - own.z);
    // A target straight above or below gives no heading; the character then keeps its present
    // rotation.
    if (glm::dot(_dir, _dir) < 1e-12f) return;
    GetTransform().SetRotation(LookRotation(_dir));
}

bool AbstractCharacter::IsFriendly(const ProjectileView& projectile) const {
    if (projectile.Shooter() == this) return true;
    // A bullet spares its own side: one shot by a player passes player characters, one shot by an
    // enemy passes enemies. A projectile without a side spares only its shooter.
    return projectile.HasSide() && projectile.ShotByPlayer() == IsPlayerCharacter();
}

void AbstractCharacter::OnTriggerEnter(GameObject& other) {
    if (!_isAlive) return;
    const ProjectileView* projectile = other.GetComponent<ProjectileView>();
    if (projectile && IsFriendly(*projectile)) return;
    // Recorded before the tag check, so even an untagged contact can give TriggerDeath a fallback
    // direction. Friendly projectiles have already returned and never overwrite it.
    _lastProjectileHit = Handle<engine::scene::Transform>(other.GetTransform());
    if (!other.CompareTag(kMissileTag)) return;
    // Stored by value ahead of the notification, so a subscriber that triggers death in response
    // already finds this hit's direction, and it stays usable after the bullet is gone.
    _lastHitDirection = projectile ? projectile->FlightDirection() : other.GetTransform().Forward();
    _hitSubject->OnNext(engine::rx::Unit{});
    if (ParticleEffect* blood = _bloodFx1.Get()) {
        const engine::scene::Transform& hit = other.GetTransform();
        GameObject& copy =
            Manager().Instantiate(blood->GetGameObject(), hit.Position() + kBloodOffset, hit.Rotation());
        if (auto* effect = copy.GetComponent<ParticleEffect>()) effect->Play(true);
        Manager().Destroy(copy, kBloodLifetime);
    }
}

void AbstractCharacter::TriggerDeath() {
    qf::CharacterView& view = CharacterView();
    engine::physics::CharacterController& controller =
        Require(view.CharacterController(), "CharacterController", *this);
    // Motion is stopped while the controller is still enabled; it is switched off two steps later.
    controller.SimpleMove(glm::vec3(0.0f));
    // Clears the aiming flag as well, so the body neither turns toward a target nor fires.
    SetAimingTarget(nullptr);
    controller.SetEnabled(false);
    // The hit volume stays for the trigger handler, which now ignores everything, but off the
    // bullets' layers: a body must not swallow the shots at whoever stands behind it.
    GetGameObject().SetLayer(engine::physics::kIgnoreRaycastLayer);
    // A hit's direction is kept at the hit; without one, whatever entered last still counts.
    glm::vec3 direction = _lastHitDirection;
    // Exactly zero means no missile direction was recorded. If the fallback is gone too, the
    // ragdoll starts without a push.
    if (glm::dot(direction, direction) == 0) {
        if (const engine::scene::Transform* last = _lastProjectileHit.Get()) direction = last->Forward();
    }
    Require(view.CharacterRagDoll(), "CharacterRagDoll", *this)
        .EnableRagDoll(direction * _characterConfig->ForceBulletMultiplier());
    // The weapon view is required but a selected weapon is not: an unarmed character just skips
    // this.
    if (WeaponView* weapon =
            Require(view.CharacterWeaponView(), "CharacterWeaponView", *this).SelectedWeapon())
        weapon->EnablePhysics(true);
    _isAlive = false;
    if (ParticleEffect* blood = _bloodFx3.Get()) blood->Play(true);
}

void AbstractCharacter::Shoot(engine::scene::GameObject* bulletTemplate, float force, float spreadDegrees) {
    if (!IsAiming()) return;
    const engine::scene::Transform* target = AimingTarget();
    if (!target || !bulletTemplate) return;
    engine::scene::GameObject& bullet =
        Manager().Instantiate(*bulletTemplate, CharacterView().BulletSpawnTransform(), glm::quat(1, 0, 0, 0));
    engine::scene::Transform& transform = bullet.GetTransform();
    transform.LookAt(target->Position());
    // IsFriendly compares this pointer, so the bullet does not hit the character it is spawned
    // beside.
    if (auto* projectile = bullet.GetComponent<ProjectileView>()) projectile->SetShooter(this);
    // The spread is in the push only; the bullet keeps facing the aim point.
    const glm::vec3 direction =
        spreadDegrees > 0 ? GetPointOnUnitSphereCap(transform.Forward(), spreadDegrees) : transform.Forward();
    if (auto* body = bullet.GetComponent<engine::physics::Rigidbody>())
        body->AddForce(direction * force, engine::physics::ForceMode::Force);
    SpawnCasing();
}

void AbstractCharacter::SpawnCasing() {
    WeaponView* weapon =
        Require(CharacterView().CharacterWeaponView(), "CharacterWeaponView", *this).SelectedWeapon();
    BulletCasingView* casingTemplate = weapon ? weapon->BulletCasingView() : nullptr;
    if (!casingTemplate) return;
    // The weapon's own casing object serves as template, and its current pose is where the copy is
    // ejected.
    const engine::scene::Transform& from = casingTemplate->GetTransform();
    engine::scene::InstantiateOptions options;
    options.position = from.Position();
    options.rotation = from.Rotation();
    BulletCasingView& casing = Manager().Instantiate(*casingTemplate, options);
    casing.GetGameObject().SetActive(true);
    const glm::vec3 direction = GetPointOnUnitSphereCap(from.Forward(), kCasingConeDegrees);
    const float center = _characterConfig->ForceCasing();
    // Spreads the force evenly around the configured centre: with a centre of 300, a random value
    // of 0 gives 200 and 0.5 gives 300.
    const float amount = (center - kCasingForceSpread) + Random::Shared().Value() * (2 * kCasingForceSpread);
    if (engine::physics::Rigidbody* body = casing.Rigidbody())
        body->AddForce(direction * amount, engine::physics::ForceMode::Acceleration);
    casing.EnablePhysics(true, _audioService);
    Manager().Destroy(casing.GetGameObject(), kCasingLifetime);
}

glm::vec3 AbstractCharacter::GetPointOnUnitSphereCap(const glm::quat& rotation, float angle) {
    Random& random = Random::Shared();
    // The tilt from the axis is drawn evenly by angle, not by area, so directions crowd toward the
    // middle of the cone. With an angle of 45 and a random value of 0.5 the tilt is 22.5 degrees,
    // which gives about 0.38 sideways and 0.92 forward.
    const float a = random.Value() * angle * kDegreesToRadians;
    // A uniform point of the unit disc, by its radius and bearing; only its bearing survives the
    // normalisation, but the centre still gives the zero vector.
    const float radius = std::sqrt(random.Value());
    const float bearing = random.Value() * 6.28318530718f;
    glm::vec2 point(radius * std::cos(bearing), radius * std::sin(bearing));
    const float length = glm::length(point);
    // The length test avoids dividing zero by zero, which would put NaN into the direction.
    point = length > 0 ? point / length : glm::vec2(0.0f);
    return rotation * glm::vec3(point.x * std::sin(a), point.y * std::sin(a), std::cos(a));
}

glm::vec3 AbstractCharacter::GetPointOnUnitSphereCap(const glm::vec3& direction, float angle) {
    return GetPointOnUnitSphereCap(LookRotation(direction), angle);
}

}  // namespace qf
