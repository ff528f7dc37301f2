/*
 * Builds the Bullet world, ties it to the frame loop and the components, and runs each fixed step.
 * Handlers mark the transforms stale in several phases; SyncIfStale then pushes them into the
 * world on the next query, and Step does so unconditionally. Live worlds are kept in a list in
 * order of creation, from which Current and Find take the newest that fits. Components hold raw
 * pointers into a world's data, so the destructor clears them before that data goes.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/WorldInternals.h"
#include "engine/scene/SceneManager.h"

namespace engine::physics {

using namespace detail;

// Valid only after a cast that returned true; a default hit has a null collider.
scene::GameObject& RaycastHit::GameObject() const { return collider->GetGameObject(); }

// --- the insides ---

namespace detail {

WorldData::WorldData(loop::FrameLoop& frameLoop, scene::SceneManager& sceneManager)
    : loop(frameLoop), scenes(sceneManager) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
    // they are made first and must outlive it.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    pairFilter = std::make_unique<PairFilter>();
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    world->setGravity(ToBt(gravity));
    // Objects that move are updated one by one when they do.
    world->setForceUpdateAllAabbs(false);
    candidates.reserve(64);
    touching.reserve(64);
    nextTouching.reserve(64);
    followers.reserve(64);
    kinematicBodies.reserve(32);
    dynamicBodies.reserve(128);
}

WorldData::~WorldData() = default;

}  // namespace detail

// --- the world ---

PhysicsWorld::PhysicsWorld(loop::FrameLoop& loop, scene::SceneManager& scenes)
    : _data(std::make_unique<detail::WorldData>(loop, scenes)) {
    WorldData& d = *_data;
    d.hooks.push_back(loop.AddHandler(loop::Phase::FixedUpdate, kPhysicsStepOrder,
                                      [this] { Step(_data->loop.FixedDeltaTime()); }));
    // Code may move transforms in any phase; the first cast after that syncs.
    for (loop::Phase phase : {loop::Phase::FixedUpdate, loop::Phase::PhysicsEvents, loop::Phase::Update,
                              loop::Phase::LateUpdate}) {
        d.hooks.push_back(
            loop.AddHandler(phase, loop::HandlerOrder::Streams - 100, [this] { _data->stale = true; }));
    }
    LiveWorlds().push_back(this);

    // What is already awake joins now: bodies first, so their colliders become their parts.
    for (Rigidbody* body : scenes.FindObjectsOfType<Rigidbody>()) {
        if (body->IsActiveAndEnabled()) Join(*body);
    }
    for (Collider* collider : scenes.FindObjectsOfType<Collider>()) {
        // A collider taken in as a part of a body above is already in the world and must not join
        // a second time.
        if (collider->IsActiveAndEnabled() && !collider->IsInWorld()) Join(*collider);
    }
    // Joints come last, when the bodies they may connect have joined.
    for (CharacterJoint* joint : scenes.FindObjectsOfType<CharacterJoint>()) {
        if (joint->IsActiveAndEnabled()) Join(*joint);
    }
}

PhysicsWorld::~PhysicsWorld() {
    WorldData& d = *_data;
    // The handlers capture this world, so they go before anything they use is taken apart.
    for (auto& hook : d.hooks) hook->Dispose();
    d.hooks.clear();
    auto& worlds = LiveWorlds();
    // Worlds may be destroyed in any order, so this one is not assumed to be the last.
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());

    // Joints are undone while the bodies they refer to are still in the Bullet world.
    for (auto& [component, joint] : d.joints) {
        Unform(d, *joint);
        joint->joint->_world = nullptr;
        joint->joint->_state = nullptr;
    }
    for (auto& [component, body] : d.bodies) {
        Rigidbody& rigidbody = *body->rigidbody;
        // A dynamic body's live velocity is in Bullet, so it is copied back to keep it readable in
        // the component once the world is gone.
        if (body->participant.role == Role::Dynamic) {
            rigidbody._velocity = ToGlm(body->body->getLinearVelocity());
            rigidbody._angularVelocity = ToGlm(body->body->getAngularVelocity());
        }
        for (ShapePart& part : body->participant.parts) {
            part.collider->_world = nullptr;
            part.collider->_partOfBody = false;
        }
        RemoveFromWorld(d, body->participant);
        rigidbody._world = nullptr;
        rigidbody._state = nullptr;
    }
    for (auto& [component, participant] : d.colliders) {
        Collider& collider = *participant->parts.front().collider;
        collider._world = nullptr;
        collider._participant = nullptr;
        RemoveFromWorld(d, *participant);
    }
}

PhysicsWorld& PhysicsWorld::Current() {
    if (LiveWorlds().empty()) throw std::logic_error("No physics world exists");
    return *LiveWorlds().back();
}

bool PhysicsWorld::HasCurrent() noexcept { return !LiveWorlds().empty(); }

PhysicsWorld* PhysicsWorld::Find(const scene::SceneManager& scenes) noexcept {
    auto& worlds = LiveWorlds();
    // Walks backwards so that the newest world of that manager is found first.
    for (auto at = worlds.rbegin(); at != worlds.rend(); ++at) {
        if (&(*at)->_data->scenes == &scenes) return *at;
    }
    return nullptr;
}

loop::FrameLoop& PhysicsWorld::Loop() const noexcept { return _data->loop; }
scene::SceneManager& PhysicsWorld::Scenes() const noexcept { return _data->scenes; }

glm::vec3 PhysicsWorld::Gravity() const { return _data->gravity; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    WorldData& d = *_data;
    d.gravity = gravity;
    d.world->setGravity(ToBt(gravity));
    // Sleeping bodies are woken, or one at rest would hang on under the old gravity. Bodies that
    // do not use gravity are left alone.
    for (BodyState* s : d.dynamicBodies) {
        if (!s->rigidbody->UseGravity()) continue;
        s->body->setGravity(ToBt(gravity));
        s->body->activate(true);
    }
}

std::uint64_t PhysicsWorld::Revision(LayerMask mask) const {
    // Pending moves have to reach the world first, or the revision would miss them.
    SyncIfStale();
    // Added whatever the mask, since an object that changes layer may enter or leave the set the
    // mask selects.
    std::uint64_t revision = scene::GameObject::LayerChanges();
    for (int layer = 0; layer < scene::GameObject::LayerCount; ++layer) {
        // A mask of 5 adds the counters of layers 0 and 2. As long as counters only grow, a change
        // in one cannot be cancelled out by another.
        if (mask & LayerBit(layer)) revision += _data->layerRevisions[static_cast<std::size_t>(layer)];
    }
    return revision;
}

std::size_t PhysicsWorld::ObjectCount() const noexcept {
    return static_cast<std::size_t>(_data->world->getNumCollisionObjects());
}

void PhysicsWorld::SyncIfStale() const {
    // Casts are const to their callers, but may first have to catch up with moved transforms.
    if (_data->stale) const_cast<PhysicsWorld*>(this)->SyncTransforms();
}

void PhysicsWorld::SyncTransforms() {
    WorldData& d = *_data;
    // Indexed: a scale change rebuilds, and a rebuild may reorder the body lists.
    for (std::size_t i = 0; i < d.followers.size(); ++i) SyncFollower(d, *d.followers[i]);
    for (std::size_t i = 0; i < d.kinematicBodies.size(); ++i) SyncBody(d, *d.kinematicBodies[i]);
    for (std::size_t i = 0; i < d.dynamicBodies.size(); ++i) SyncBody(d, *d.dynamicBodies[i]);
    d.stale = false;
}

void PhysicsWorld::Step(float dt) {
    // Also turns away NaN, which fails every comparison.
    if (!(dt > 0)) return;
    WorldData& d = *_data;
    SyncTransforms();
    // Taken before the solver changes the velocities, so that contacts can report how fast the
    // bodies were approaching rather than how they bounced.
    for (BodyState* s : d.dynamicBodies) s->participant.preStepVelocity = ToGlm(s->body->getLinearVelocity());
    // Zero substeps makes Bullet advance once by exactly dt, with no time carried over and no
    // interpolated poses.
    d.world->stepSimulation(dt, 0, dt);
    MoveOutsiders(d, dt);
    ApplyDrag(d, dt);
    // Poses are written back before contacts are looked for, so the events queued next belong to
    // transforms that already show this step.
    WriteBack(d);
    FindContacts(d);
    // Transforms and world agree again, so the next cast need not sync until a handler marks them
    // stale.
    d.stale = false;
}

}  // namespace engine::physics
