/*
 * Flies a bullet from spawn to impact. Start spawns the optional effects and sets the lifetime
 * timer, then each FixedUpdate sweeps a sphere ahead of the bullet. The first contact goes to Hit,
 * which sets _hasHit so that later steps return at once, then spawns the impact, detaches trails
 * and queues the trigger for a struck character. Handles are resolved at each use because the
 * shooter, body or effects may be gone by then.
 */
#include "game/gameplay/projectiles/ProjectileView.h"

#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/character/AbstractCharacter.h"
#include "game/gameplay/character/LookRotation.h"
#include "game/gameplay/effects/ParticleEffect.h"

namespace qf {

using engine::scene::GameObject;
using engine::scene::Handle;

namespace {

constexpr float kMuzzleLifetime = 1.5f;
constexpr float kTrailLifetime = 2;
constexpr float kFlightEffectLifetime = 3;
constexpr float kImpactLifetime = 3.5f;
constexpr const char* kTrailName = "Trail";

}  // namespace

void ProjectileView::DescribeFields(engine::scene::FieldList<ProjectileView>& fields) {
    fields.Template("_muzzleParticle", &ProjectileView::_muzzleParticle)
        .Template("_impactParticle", &ProjectileView::_impactParticle)
        .Template("_projectileParticle", &ProjectileView::_projectileParticle)
        .Add("colliderRadius", &ProjectileView::colliderRadius)
        .Add("collideOffset", &ProjectileView::collideOffset)
        .Add("_lifetime", &ProjectileView::_lifetime);
}

// The two flags are copied out of the shooter now, so they still hold when the handle no longer
// resolves. A null shooter clears both.
void ProjectileView::SetShooter(AbstractCharacter* shooter) {
    _shooter = Handle<AbstractCharacter>(shooter);
    _hasSide = shooter != nullptr;
    _shotByPlayer = shooter && shooter->IsPlayerCharacter();
}

// A zero vector means no step has swept yet. The dot product is the squared length, enough to tell
// zero from non-zero without a root.
glm::vec3 ProjectileView::FlightDirection() const {
    if (glm::dot(_flightDirection, _flightDirection) > 0) return _flightDirection;
    return GetTransform().Forward();
}

void ProjectileView::Awake() {
    _rigidbody = Handle<engine::physics::Rigidbody>(GetComponent<engine::physics::Rigidbody>());
}

void ProjectileView::Start() {
    engine::scene::SceneManager& manager = Manager();
    engine::scene::Transform& own = GetTransform();
    if (ParticleEffect* flight = _projectileParticle.Get()) {
        engine::scene::InstantiateOptions options;
        options.parent = &own;
        options.position = own.Position();
        options.rotation = own.Rotation();
        _flightEffect = Handle<ParticleEffect>(manager.Instantiate(*flight, options));
    }
    // The muzzle copy is given no parent, so it stays where the shot began while the bullet flies
    // on.
    if (ParticleEffect* muzzle = _muzzleParticle.Get()) {
        GameObject& copy = manager.Instantiate(muzzle->GetGameObject(), own.Position(), own.Rotation());
        manager.Destroy(copy, kMuzzleLifetime);
    }
    if (_lifetime > 0) manager.Destroy(GetGameObject(), _lifetime);
}

// A sphere collider on the bullet overrides the authored radius.
float ProjectileView::SweepRadius() const {
    if (const auto* sphere = GetComponent<engine::physics::SphereCollider>())
        return sphere->WorldShape().radius;
    return colliderRadius;
}

void ProjectileView::FixedUpdate() {
    if (_hasHit) return;
    const engine::physics::PhysicsWorld* physics = engine::physics::PhysicsWorld::Find(Manager());
    engine::physics::Rigidbody* body = _rigidbody.Get();
    if (!physics || !body) return;
    const glm::vec3 velocity = body->Velocity();
    const float speed = glm::length(velocity);
    if (speed > 0) GetTransform().SetRotation(LookRotation(velocity));
    const engine::physics::PhysicsWorld& world = *physics;
    const float deltaTime = Manager().Loop().DeltaTime();
    glm::vec3 direction = velocity;
    // One step of gravity bends the direction only; the distance below still comes from the speed
    // without it.
    if (body->UseGravity()) direction += world.Gravity() * deltaTime;
    const float directionLength = glm::length(direction);
    const float distance = speed * deltaTime;
    // Written as negated comparisons so that NaN also stops here. A body at rest has distance 0,
    // so it is not swept and keeps its last direction.
    if (!(directionLength > 0) || !(distance > 0)) return;
    direction /= directionLength;
    _flightDirection = direction;

    const AbstractCharacter* shooter = _shooter.Get();
    engine::physics::RaycastHit hit;
    if (world.SphereCast(GetTransform().Position(), SweepRadius(), direction, distance, &hit,
                         engine::physics::kDefaultRaycastLayers, engine::physics::QueryTriggers::Collide,
                         shooter ? &shooter->GetGameObject() : nullptr)) {
        Hit(hit);
    }
}

void ProjectileView::Hit(const engine::physics::RaycastHit& hit) {
    _hasHit = true;
    engine::scene::SceneManager& manager = Manager();
    engine::scene::Transform& own = GetTransform();
    // Lifted off the surface along the normal: a contact at height 0 on flat ground with an offset
    // of 0.15 puts bullet and impact at 0.15.
    const glm::vec3 position = hit.point + hit.normal * collideOffset;
    own.SetPosition(position);

    GameObject* impact = nullptr;
    if (ParticleEffect* impactTemplate = _impactParticle.Get()) {
        impact = &manager.Instantiate(impactTemplate->GetGameObject(), position,
                                      FromToRotation(glm::vec3(0, 1, 0), hit.normal));
    }

    // The first effect is the bullet's own glow; the trails behind it stay to fade out.
    std::vector<ParticleEffect*> effects = GetGameObject().GetComponentsInChildren<ParticleEffect>(true);
    for (std::size_t i = 1; i < effects.size(); ++i) {
        GameObject& object = effects[i]->GetGameObject();
        if (object.Name().find(kTrailName) == std::string::npos) continue;
        // Detaching saves the trail from being destroyed with the bullet; it then gets its own
        // timer of 2 seconds.
        object.GetTransform().SetParent(nullptr, true);
        effects[i]->Stop(true);
        manager.Destroy(object, kTrailLifetime);
    }
    if (ParticleEffect* flight = _flightEffect.Get())
        manager.Destroy(flight->GetGameObject(), kFlightEffectLifetime);
    if (impact) manager.Destroy(*impact, kImpactLifetime);

    // The struck object may be a child volume, so the character is looked for among its parents; a
    // plain wall yields none and queues nothing.
    if (auto* character = hit.GameObject().GetComponentInParent<AbstractCharacter>(true))
        manager.QueueTriggerEnter(character->GetGameObject(), GetGameObject());

    // Out of the physics at once, so the remaining steps of this frame neither sweep nor move it.
    if (engine::physics::Rigidbody* body = _rigidbody.Get()) body->SetEnabled(false);
    manager.Destroy(GetGameObject());
}

}  // namespace qf
