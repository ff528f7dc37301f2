#pragma once

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/Handle.h"

namespace engine::physics {
class Rigidbody;
}

namespace qf {

class AbstractCharacter;
class ParticleEffect;

// A bullet in flight. Each physics step it faces along its velocity and sweeps a sphere over
// exactly the distance it covers in that step, trigger volumes included, so a character's hit
// volume is found by the bullet itself and the shooter's own volumes are skipped. The first
// contact wins: the bullet stops there, places its impact, lets its trails fade on their own,
// hands the hit to the character it struck (delivered after the step) and leaves the physics at
// once; the object goes at the end of the frame. A bullet that meets nothing is removed after
// its lifetime.
//
// The template's body has no collider, so no second, natural trigger contact happens.
//
// Authored fields: "_muzzleParticle" (optional template), "_impactParticle" (template),
// "_projectileParticle" (template), "colliderRadius", "collideOffset" (0 to 1), "_lifetime".
class ProjectileView : public engine::scene::Component {
  public:
    static void DescribeFields(engine::scene::FieldList<ProjectileView>& fields);

    // Who fired it and so which side it hurts; a shooter that dies later keeps its side here.
    void SetShooter(AbstractCharacter* shooter);
    AbstractCharacter* Shooter() const noexcept { return _shooter.Get(); }
    bool HasSide() const noexcept { return _hasSide; }
    bool ShotByPlayer() const noexcept { return _shotByPlayer; }

    // The direction of the sweep that hit (or of the last one); the bullet's facing before any.
    glm::vec3 FlightDirection() const;
    bool HasHit() const noexcept { return _hasHit; }
    float ColliderRadius() const noexcept { return colliderRadius; }

  private:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    float SweepRadius() const;
    void Hit(const engine::physics::RaycastHit& hit);

    engine::scene::Handle<ParticleEffect> _muzzleParticle;
    engine::scene::Handle<ParticleEffect> _impactParticle;
    engine::scene::Handle<ParticleEffect> _projectileParticle;
    float colliderRadius = 1;
    float collideOffset = 0.15f;
    float _lifetime = 5;

    engine::scene::Handle<engine::physics::Rigidbody> _rigidbody;
    engine::scene::Handle<AbstractCharacter> _shooter;
    engine::scene::Handle<ParticleEffect> _flightEffect;
    glm::vec3 _flightDirection{0.0f};
    bool _hasSide = false;
    bool _shotByPlayer = false;
    bool _hasHit = false;
};

}  // namespace qf
