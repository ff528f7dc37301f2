#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/loop/Phase.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::loop {
class FrameLoop;
}

namespace engine::scene {
class GameObject;
class SceneManager;
}  // namespace engine::scene

namespace engine::physics {

class CharacterController;
class CharacterJoint;
class Collider;
class Rigidbody;

namespace detail {
struct WorldData;
struct ControllerHit;
}  // namespace detail

// Where the step sits in the FixedUpdate phase: after the components' FixedUpdate hooks.
inline constexpr int kPhysicsStepOrder = loop::HandlerOrder::Ticks + 500;

// The physics of one SceneManager: a Bullet world stepped once per fixed step of the loop, by
// exactly the fixed delta, with no substeps or interpolation, so a run is repeatable. Each step
// first pushes moved transforms into the world, then steps, then writes dynamic bodies' poses
// into their transforms, then queues the trigger and collision enters it found with the
// SceneManager (delivered in the PhysicsEvents phase). The game creates it after the
// SceneManager; components that are already enabled join it then, later ones when enabled.
//
// A collision enter carries the contact point, the normal from the other object towards the
// receiver, and the other's velocity relative to the receiver's just before they met. Triggers
// and controllers take no notice of colliders on their own object's ancestors or descendants: a
// character's hit volume does not trigger on the character.
class PhysicsWorld {
  public:
    PhysicsWorld(loop::FrameLoop& loop, scene::SceneManager& scenes);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The most recently created world that still exists. Throws std::logic_error if none.
    static PhysicsWorld& Current();
    static bool HasCurrent() noexcept;
    // The most recent live world of that manager, else null.
    static PhysicsWorld* Find(const scene::SceneManager& scenes) noexcept;

    loop::FrameLoop& Loop() const noexcept;
    scene::SceneManager& Scenes() const noexcept;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // `ignore`: colliders on this object or any of its descendants are skipped (the caster).
    // Casts never report a collider they start inside of. The closest accepted hit wins.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit* hit = nullptr, LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore,
                 const scene::GameObject* ignore = nullptr) const;
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    RaycastHit* hit = nullptr, LayerMask mask = kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::Ignore,
                    const scene::GameObject* ignore = nullptr) const;

    // What the FixedUpdate handler calls; public for tests.
    void Step(float dt);
    // Pushes transforms moved by code into the world now. Casts do this by themselves before the
    // first cast of each phase, and the step before stepping.
    void SyncTransforms();

    // Changes whenever something a cast with that mask could meet joins the world, leaves it,
    // moves or changes shape, or any object changes layer: a cast repeated with the same
    // arguments and the same revision meets the same colliders. Syncs moved transforms first.
    std::uint64_t Revision(LayerMask mask) const;

    // Collision objects in Bullet's world (colliders, controllers, bodies with colliders; point
    // masses are moved without it), for tests and tools.
    std::size_t ObjectCount() const noexcept;

  private:
    friend class Collider;
    friend class CharacterController;
    friend class CharacterJoint;
    friend class Rigidbody;

    void Join(Collider& collider);
    void Leave(Collider& collider);
    void Reshape(Collider& collider);
    void Join(Rigidbody& body);
    void Leave(Rigidbody& body);
    void Rebuild(Rigidbody& body);
    void Join(CharacterJoint& joint);
    void Leave(CharacterJoint& joint);

    // The character controller's building blocks, capsule centre in world space.
    bool SweepController(const CharacterController& controller, const glm::vec3& center,
                         const glm::vec3& motion, detail::ControllerHit& hit) const;
    glm::vec3 Depenetrate(const CharacterController& controller, const glm::vec3& center);
    void PlaceController(CharacterController& controller);

    void SyncIfStale() const;

    std::unique_ptr<detail::WorldData> _data;
};

}  // namespace engine::physics
