#pragma once

// The physics world's insides, shared by the world and the components' sources. Not for game code.

#include <btBulletDynamicsCommon.h>

#include <array>

#include "engine/scene/GameObject.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/rx/Disposable.h"

namespace engine::loop {
class FrameLoop;
}
namespace engine::scene {
class GameObject;
class SceneManager;
}  // namespace engine::scene

namespace engine::physics {

class CharacterJoint;
class Rigidbody;

namespace detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// What a collision object is to the game.
enum class Role : unsigned char {
    Static,      // a solid collider without a body; follows its transform
    Trigger,     // reports overlaps, blocks nothing; follows its transform
    Controller,  // a character controller's capsule; kinematic
    Kinematic,   // a kinematic Rigidbody
    Dynamic,     // a dynamic Rigidbody
};

// Broadphase groups. Solid things that never move by themselves need not meet each other.
namespace Group {
inline constexpr int Static = 1;
inline constexpr int Kinematic = 2;
inline constexpr int Dynamic = 4;
inline constexpr int Trigger = 8;
}  // namespace Group

// One collider's shape inside a collision object.
struct ShapePart {
    Collider* collider = nullptr;
    ColliderShape shape;
    // The shape's centre in the collision object's frame.
    glm::vec3 offset{0.0f};
    std::unique_ptr<btCollisionShape> bullet;
};

struct BodyState;

// A collision object in the Bullet world; its user pointer points here.
struct Participant {
    std::uint32_t id = 0;
    Role role = Role::Static;
    scene::GameObject* object = nullptr;
    btCollisionObject* collisionObject = nullptr;
    // Colliders and controllers own their collision object; bodies' is the btRigidBody.
    std::unique_ptr<btCollisionObject> own;
    // Empty for a point mass.
    std::vector<ShapePart> parts;
    std::unique_ptr<btCompoundShape> compound;
    BodyState* body = nullptr;
    // The transform's world pose as last pushed into or read back from the world.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    // Of dynamic bodies, from before the step, for the relative velocity of new contacts.
    glm::vec3 preStepVelocity{0.0f};

    const ShapePart* Part(int index) const {
        if (parts.empty()) return nullptr;
        return index >= 0 && static_cast<std::size_t>(index) < parts.size()
                   ? &parts[static_cast<std::size_t>(index)]
                   : &parts[0];
    }
};

struct JointState;

struct BodyState {
    Rigidbody* rigidbody = nullptr;
    Participant participant;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btEmptyShape> pointShape;
    // Hierarchy depth, so parents' poses are written before their children's.
    int depth = 0;
    // What a body that was not dynamic starts with when it turns dynamic.
    glm::vec3 startVelocity{0.0f};
    glm::vec3 startSpin{0.0f};
    bool assembled = false;
    // A point mass meets nothing, so it stays out of the Bullet world and the step moves it.
    bool outside = false;
};

struct JointState {
    CharacterJoint* joint = nullptr;
    BodyState* a = nullptr;
    BodyState* b = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
};

struct ControllerHit {
    float fraction = 1;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
    Collider* collider = nullptr;
};

// One pair of collision objects touching after a step.
struct PairCandidate {
    std::uint64_t key = 0;
    Participant* a = nullptr;
    Participant* b = nullptr;
    float deepest = 0;
    glm::vec3 point{0.0f};
    // On b, towards a.
    glm::vec3 normal{0.0f};
};

struct WorldData {
    WorldData(loop::FrameLoop& loop, scene::SceneManager& scenes);
    ~WorldData();

    loop::FrameLoop& loop;
    scene::SceneManager& scenes;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::uint32_t nextId = 1;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::unordered_map<const Collider*, std::unique_ptr<Participant>> colliders;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyState>> bodies;
    std::unordered_map<const scene::GameObject*, BodyState*> bodyOfObject;
    std::unordered_map<const CharacterJoint*, std::unique_ptr<JointState>> joints;

    // Walked every step.
    std::vector<Participant*> followers;  // standalone colliders and controllers
    std::vector<BodyState*> kinematicBodies;
    std::vector<BodyState*> dynamicBodies;  // parents before children

    std::vector<PairCandidate> candidates;
    std::vector<std::uint64_t> touching;
    std::vector<std::uint64_t> nextTouching;

    // Set when a phase begins: code may have moved transforms since the last sync.
    mutable bool stale = true;
    // Per layer, bumped whenever a collision object of an object on that layer joins, leaves,
    // moves or changes shape: what a cast could meet changed.
    std::array<std::uint64_t, scene::GameObject::LayerCount> layerRevisions{};
    std::vector<rx::DisposablePtr> hooks;
};

}  // namespace detail
}  // namespace engine::physics
