#pragma once

// The physics world's helpers shared by its sources (the world, bodies, casts and sweeps, contacts
// and triggers). Not for game code.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCast.h"
#include "engine/physics/WorldData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine::physics::detail {

inline std::vector<PhysicsWorld*>& LiveWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

// Solid pairs count as touching from their first contact point (within Bullet's breaking distance,
// when the solver starts to act, so the velocity before the step is the impact's); triggers only
// once they really overlap.
inline constexpr float kCollisionEnterDistance = 0.02f;
inline constexpr float kTriggerEnterDistance = 0.0f;
// Far enough for any level, near enough for float sweeps.
inline constexpr float kMaxCastDistance = 1.0e5f;
// A cast that starts this deep inside a shape or less counts as starting on its surface.
inline constexpr float kInsideSlack = 1.0e-4f;
inline constexpr float kBodyFriction = 0.6f;
inline constexpr float kBodyRestitution = 0.2f;
inline constexpr float kColliderFriction = 0.8f;
inline constexpr float kColliderRestitution = 1.0f;

inline Participant* ParticipantOf(const btCollisionObject* object) {
    return object ? static_cast<Participant*>(object->getUserPointer()) : nullptr;
}

inline int GroupOf(const Participant& p) {
    namespace Group = detail::Group;
    if (p.parts.empty()) return 0;
    switch (p.role) {
        case Role::Static:
            return Group::Static;
        case Role::Trigger:
            return Group::Trigger;
        case Role::Controller:
        case Role::Kinematic:
            return Group::Kinematic;
        case Role::Dynamic:
            return Group::Dynamic;
    }
    return 0;
}

inline int MaskOf(const Participant& p) {
    namespace Group = detail::Group;
    if (p.parts.empty()) return 0;
    switch (p.role) {
        case Role::Static:
        case Role::Controller:
        case Role::Kinematic:
            return Group::Dynamic | Group::Trigger;
        case Role::Trigger:
            return Group::Static | Group::Kinematic | Group::Dynamic;
        case Role::Dynamic:
            return Group::Static | Group::Kinematic | Group::Dynamic | Group::Trigger;
    }
    return 0;
}

inline std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = glm::max(shape.halfExtents, glm::vec3(0.001f));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; small boxes (shell casings) need a small one.
            box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(shape.radius, 0.001f));
        case ColliderShape::Kind::Capsule: {
            const float radius = std::max(shape.radius, 0.001f);
            const float height = 2 * std::max(shape.halfSegment, 0.0f);
            if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, height);
            if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, height);
            return std::make_unique<btCapsuleShape>(radius, height);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

inline int PartIndex(const Participant& p, const btCollisionWorld::LocalShapeInfo* info) {
    return p.compound && info ? info->m_triangleIndex : 0;
}

inline glm::vec3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    return ToGlm(inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal);
}

class WakeCallback final : public btBroadphaseAabbCallback {
  public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const Participant* p = ParticipantOf(object);
        if (p && p->role == Role::Dynamic) object->activate(true);
        return true;
    }
};

inline bool Related(const scene::GameObject& a, const scene::GameObject& b) {
    return a.GetTransform().IsChildOf(b.GetTransform()) || b.GetTransform().IsChildOf(a.GetTransform());
}

// Pairs the broadphase may form: by group, and never a trigger or a controller with its own
// object's line (a character's hit volume, its ragdoll bones).
class PairFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
            return false;
        const Participant* pa = ParticipantOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const Participant* pb = ParticipantOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        if (!pa || !pb) return true;
        const auto watches = [](const Participant& p) {
            return p.role == Role::Trigger || p.role == Role::Controller;
        };
        return !((watches(*pa) || watches(*pb)) && Related(*pa->object, *pb->object));
    }
};

inline bool IsController(const Collider& collider) {
    return dynamic_cast<const CharacterController*>(&collider) != nullptr;
}

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

inline Pose PoseOf(const scene::GameObject& object) {
    const scene::Transform& t = object.GetTransform();
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

inline int DepthOf(const scene::GameObject& object) {
    int depth = 0;
    for (const scene::Transform* at = object.GetTransform().Parent(); at; at = at->Parent()) ++depth;
    return depth;
}

// The collision object of a standalone collider sits at the collider's centre; a controller's
// capsule stays upright whatever its object's rotation.
inline btTransform FollowerTransform(const Participant& p) {
    const Collider& collider = *p.parts.front().collider;
    const glm::vec3 center = p.position + p.rotation * (collider.Center() * p.scale);
    if (p.role == Role::Controller) return btTransform(btQuaternion::getIdentity(), ToBt(center));
    return ToBt(center, p.rotation);
}

inline void Erase(std::vector<Participant*>& list, Participant* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
inline void Erase(std::vector<BodyState*>& list, BodyState* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

inline glm::vec3 VelocityOf(const Participant& p) {
    switch (p.role) {
        case Role::Dynamic:
            return p.preStepVelocity;
        case Role::Kinematic:
            return ToGlm(p.body->body->getLinearVelocity());
        case Role::Controller:
            return static_cast<const CharacterController*>(p.parts.front().collider)->Velocity();
        case Role::Static:
        case Role::Trigger:
            break;
    }
    return glm::vec3(0.0f);
}

// A rotation taking +x (Bullet's twist axis) onto `axis`.
inline glm::quat TwistFrame(const glm::vec3& axis) {
    const glm::vec3 from(1, 0, 0);
    const float d = glm::dot(from, axis);
    if (d > 0.9999f) return glm::quat(1, 0, 0, 0);
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    const glm::vec3 c = glm::cross(from, axis);
    return glm::normalize(glm::quat(1 + d, c.x, c.y, c.z));
}

// Defined with the part of the world they belong to.

void Touch(WorldData& d, const Participant& p);
void AddToWorld(WorldData& d, Participant& p);
void RemoveFromWorld(WorldData& d, Participant& p);
void WakeAround(WorldData& d, const btCollisionObject& object);
void BuildFollowerShape(Participant& p);
Participant& CreateFollower(WorldData& d, Collider& collider, Role role);
void DestroyFollower(WorldData& d, Collider& collider, Participant& p);
void RebuildFollower(WorldData& d, Participant& p);
void SyncFollower(WorldData& d, Participant& p);
void Unform(WorldData& d, JointState& joint);
void UnformAround(WorldData& d, const BodyState& body);
BodyState* BodyOf(WorldData& d, const Rigidbody* rigidbody);
void TryForm(WorldData& d, JointState& state);
void FormAll(WorldData& d);
ShapePart MakePart(Collider& collider, const glm::vec3& scale);
void Reassemble(WorldData& d, BodyState& s);
void SyncBody(WorldData& d, BodyState& s);
bool Eligible(const Collider& collider);
void QueueEnter(WorldData& d, const PairCandidate& pair);
void FindContacts(WorldData& d);
void MoveOutsiders(WorldData& d, float dt);
void ApplyDrag(WorldData& d, float dt);
void WriteBack(WorldData& d);

}  // namespace engine::physics::detail
