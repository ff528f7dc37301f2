#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCast.h"
#include "engine/physics/WorldData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine::physics {

using detail::BodyState;
using detail::JointState;
using detail::PairCandidate;
using detail::Participant;
using detail::Role;
using detail::ShapePart;
using detail::ToBt;
using detail::ToGlm;

scene::GameObject& RaycastHit::GameObject() const { return collider->GetGameObject(); }

namespace {

std::vector<PhysicsWorld*>& LiveWorlds() {
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}

// Solid pairs count as touching from their first contact point (within Bullet's breaking distance,
// when the solver starts to act, so the velocity before the step is the impact's); triggers only
// once they really overlap.
constexpr float kCollisionEnterDistance = 0.02f;
constexpr float kTriggerEnterDistance = 0.0f;
// Far enough for any level, near enough for float sweeps.
constexpr float kMaxCastDistance = 1.0e5f;
// A cast that starts this deep inside a shape or less counts as starting on its surface.
constexpr float kInsideSlack = 1.0e-4f;
constexpr float kBodyFriction = 0.6f;
constexpr float kBodyRestitution = 0.2f;
constexpr float kColliderFriction = 0.8f;
constexpr float kColliderRestitution = 1.0f;

Participant* ParticipantOf(const btCollisionObject* object) {
    return object ? static_cast<Participant*>(object->getUserPointer()) : nullptr;
}

int GroupOf(const Participant& p) {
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

int MaskOf(const Participant& p) {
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

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape) {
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

int PartIndex(const Participant& p, const btCollisionWorld::LocalShapeInfo* info) {
    return p.compound && info ? info->m_triangleIndex : 0;
}

glm::vec3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    return ToGlm(inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal);
}

struct QueryFilter {
    LayerMask mask = kAllLayers;
    bool triggers = false;
    const scene::GameObject* ignore = nullptr;

    bool Accepts(const Participant& p) const {
        if (p.parts.empty() || p.object->IsDestroyed()) return false;
        if (p.role == Role::Trigger && !triggers) return false;
        if ((mask & LayerBit(p.object->Layer())) == 0) return false;
        if (ignore && p.object->GetTransform().IsChildOf(ignore->GetTransform())) return false;
        return true;
    }
};

// Casts against the candidates the broadphase names, shape by shape, keeping the closest hit.
class CastCollector final : public btBroadphaseRayCallback {
  public:
    CastCollector(const QueryFilter& filter, const glm::vec3& origin, const glm::vec3& direction,
                  float distance, float radius)
        : best(distance), _filter(filter), _origin(origin), _direction(direction), _radius(radius) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = distance;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Participant* p = ParticipantOf(object);
        if (!p || !_filter.Accepts(*p)) return true;
        const btTransform& pose = object->getWorldTransform();
        for (const ShapePart& part : p->parts) {
            const btTransform at = pose * btTransform(btQuaternion::getIdentity(), ToBt(part.offset));
            const glm::vec3 origin = ToGlm(at.invXform(ToBt(_origin)));
            const glm::vec3 direction = ToGlm(at.getBasis().transpose() * ToBt(_direction));
            // Never the collider the cast starts in.
            if (detail::OverlapsShape(part.shape, origin, _radius, kInsideSlack)) continue;
            detail::ShapeCastHit hit;
            if (!detail::CastAgainst(part.shape, origin, direction, best, _radius, hit)) continue;
            if (collider && hit.distance >= best) continue;
            best = hit.distance;
            collider = part.collider;
            point = ToGlm(at * ToBt(hit.point));
            normal = ToGlm(at.getBasis() * ToBt(hit.normal));
        }
        return true;
    }

    float best;
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};

  private:
    QueryFilter _filter;
    glm::vec3 _origin;
    glm::vec3 _direction;
    float _radius;
};

// What a character controller bumps into: solid colliders other than its own character's.
bool BlocksController(const Participant& self, const btBroadphaseProxy* proxy) {
    const Participant* p = ParticipantOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p || p == &self || p->parts.empty() || p->role == Role::Trigger || p->object->IsDestroyed())
        return false;
    return !p->object->GetTransform().IsChildOf(self.object->GetTransform());
}

class ControllerSweepCallback final : public btCollisionWorld::ConvexResultCallback {
  public:
    ControllerSweepCallback(const Participant& self, const glm::vec3& direction)
        : _self(self), _direction(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksController(_self, proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // Bullet's normal points out of what was hit, towards the capsule.
        glm::vec3 n = WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace);
        const float length = glm::length(n);
        if (length < 1e-6f) return m_closestHitFraction;
        n /= length;
        // Touching at the start: only what we move into blocks, so the capsule can leave a surface.
        if (result.m_hitFraction <= 1e-4f && glm::dot(n, _direction) > -1e-3f) return m_closestHitFraction;
        const Participant* p = ParticipantOf(result.m_hitCollisionObject);
        const ShapePart* part = p ? p->Part(PartIndex(*p, result.m_localShapeInfo)) : nullptr;
        m_closestHitFraction = result.m_hitFraction;
        hit.fraction = result.m_hitFraction;
        hit.normal = n;
        hit.point = ToGlm(result.m_hitPointLocal);
        hit.collider = part ? part->collider : nullptr;
        return result.m_hitFraction;
    }

    detail::ControllerHit hit;

  private:
    const Participant& _self;
    glm::vec3 _direction;
};

class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
  public:
    explicit PenetrationCallback(const Participant& self) : _self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksController(_self, proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float depth = -point.getDistance();
        if (depth <= 1e-4f) return 0;
        glm::vec3 n = ToGlm(point.m_normalWorldOnB);
        if (first->getCollisionObject() != _self.collisionObject) n = -n;
        push += n * depth;
        return 0;
    }

    glm::vec3 push{0.0f};

  private:
    const Participant& _self;
};

class WakeCallback final : public btBroadphaseAabbCallback {
  public:
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const Participant* p = ParticipantOf(object);
        if (p && p->role == Role::Dynamic) object->activate(true);
        return true;
    }
};

bool Related(const scene::GameObject& a, const scene::GameObject& b) {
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

bool IsController(const Collider& collider) {
    return dynamic_cast<const CharacterController*>(&collider) != nullptr;
}

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

Pose PoseOf(const scene::GameObject& object) {
    const scene::Transform& t = object.GetTransform();
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

int DepthOf(const scene::GameObject& object) {
    int depth = 0;
    for (const scene::Transform* at = object.GetTransform().Parent(); at; at = at->Parent()) ++depth;
    return depth;
}

// The collision object of a standalone collider sits at the collider's centre; a controller's
// capsule stays upright whatever its object's rotation.
btTransform FollowerTransform(const Participant& p) {
    const Collider& collider = *p.parts.front().collider;
    const glm::vec3 center = p.position + p.rotation * (collider.Center() * p.scale);
    if (p.role == Role::Controller) return btTransform(btQuaternion::getIdentity(), ToBt(center));
    return ToBt(center, p.rotation);
}

void Erase(std::vector<Participant*>& list, Participant* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
void Erase(std::vector<BodyState*>& list, BodyState* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

glm::vec3 VelocityOf(const Participant& p) {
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
glm::quat TwistFrame(const glm::vec3& axis) {
    const glm::vec3 from(1, 0, 0);
    const float d = glm::dot(from, axis);
    if (d > 0.9999f) return glm::quat(1, 0, 0, 0);
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
    const glm::vec3 c = glm::cross(from, axis);
    return glm::normalize(glm::quat(1 + d, c.x, c.y, c.z));
}

}  // namespace

// --- the insides ---

namespace detail {

WorldData::WorldData(loop::FrameLoop& frameLoop, scene::SceneManager& sceneManager)
    : loop(frameLoop), scenes(sceneManager) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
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

namespace {

using detail::WorldData;

// Bodies without colliders (a ragdoll's bones while it is off) meet no cast.
void Touch(WorldData& d, const Participant& p) {
    if (p.parts.empty()) return;
    ++d.layerRevisions[static_cast<std::size_t>(p.object->Layer())];
}

void AddToWorld(WorldData& d, Participant& p) {
    Touch(d, p);
    if (auto* rigid = btRigidBody::upcast(p.collisionObject)) {
        d.world->addRigidBody(rigid, GroupOf(p), MaskOf(p));
    } else {
        d.world->addCollisionObject(p.collisionObject, GroupOf(p), MaskOf(p));
    }
}

void RemoveFromWorld(WorldData& d, Participant& p) {
    if (!p.collisionObject || !p.collisionObject->getBroadphaseHandle()) return;
    Touch(d, p);
    if (auto* rigid = btRigidBody::upcast(p.collisionObject)) {
        d.world->removeRigidBody(rigid);
    } else {
        d.world->removeCollisionObject(p.collisionObject);
    }
}

void WakeAround(WorldData& d, const btCollisionObject& object) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    WakeCallback wake;
    d.broadphase->aabbTest(min, max, wake);
}

void BuildFollowerShape(Participant& p) {
    ShapePart& part = p.parts.front();
    part.shape = part.collider->ScaledShape(p.scale);
    if (p.role == Role::Controller) part.shape.axis = 1;
    part.offset = glm::vec3(0.0f);
    part.bullet = MakeShape(part.shape);
    p.own->setCollisionShape(part.bullet.get());
}

Participant& CreateFollower(WorldData& d, Collider& collider, Role role) {
    auto owned = std::make_unique<Participant>();
    Participant& p = *owned;
    p.id = d.nextId++;
    p.role = role;
    p.object = &collider.GetGameObject();
    const Pose pose = PoseOf(*p.object);
    p.position = pose.position;
    p.rotation = pose.rotation;
    p.scale = pose.scale;
    p.own = std::make_unique<btCollisionObject>();
    p.collisionObject = p.own.get();
    p.parts.emplace_back();
    p.parts.front().collider = &collider;
    BuildFollowerShape(p);

    btCollisionObject& object = *p.own;
    object.setUserPointer(&p);
    object.setFriction(kColliderFriction);
    object.setRestitution(kColliderRestitution);
    switch (role) {
        case Role::Trigger:
            object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // Awake, so it meets sleeping bodies and still colliders alike.
            object.setActivationState(DISABLE_DEACTIVATION);
            break;
        case Role::Controller:
            object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            object.setActivationState(DISABLE_DEACTIVATION);
            break;
        default:
            object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object.setActivationState(ISLAND_SLEEPING);
            break;
    }
    object.setWorldTransform(FollowerTransform(p));
    AddToWorld(d, p);
    d.followers.push_back(&p);
    d.colliders[&collider] = std::move(owned);
    return p;
}

void DestroyFollower(WorldData& d, Collider& collider, Participant& p) {
    RemoveFromWorld(d, p);
    Erase(d.followers, &p);
    d.colliders.erase(&collider);
}

// Shape or scale changed: same participant, new Bullet shape.
void RebuildFollower(WorldData& d, Participant& p) {
    RemoveFromWorld(d, p);
    const Pose pose = PoseOf(*p.object);
    p.position = pose.position;
    p.rotation = pose.rotation;
    p.scale = pose.scale;
    BuildFollowerShape(p);
    p.own->setWorldTransform(FollowerTransform(p));
    AddToWorld(d, p);
}

void SyncFollower(WorldData& d, Participant& p) {
    const Pose pose = PoseOf(*p.object);
    if (pose.position == p.position && pose.rotation == p.rotation && pose.scale == p.scale) return;
    if (pose.scale != p.scale) {
        RebuildFollower(d, p);
    } else {
        p.position = pose.position;
        p.rotation = pose.rotation;
        p.collisionObject->setWorldTransform(FollowerTransform(p));
        d.world->updateSingleAabb(p.collisionObject);
        Touch(d, p);
    }
    if (p.role == Role::Static) WakeAround(d, *p.collisionObject);
}

// --- bodies ---

void Unform(WorldData& d, JointState& joint) {
    if (!joint.constraint) return;
    // Bodies at rest would otherwise not notice that nothing holds them any more.
    for (BodyState* body : {joint.a, joint.b}) {
        if (body && body->participant.role == Role::Dynamic) body->body->activate(true);
    }
    d.world->removeConstraint(joint.constraint.get());
    joint.constraint.reset();
    joint.a = nullptr;
    joint.b = nullptr;
}

void UnformAround(WorldData& d, const BodyState& body) {
    for (auto& [component, joint] : d.joints) {
        if (joint->a == &body || joint->b == &body) Unform(d, *joint);
    }
}

BodyState* BodyOf(WorldData& d, const Rigidbody* rigidbody) {
    if (!rigidbody) return nullptr;
    auto found = d.bodies.find(rigidbody);
    return found == d.bodies.end() ? nullptr : found->second.get();
}

void TryForm(WorldData& d, JointState& state) {
    if (state.constraint) return;
    CharacterJoint& joint = *state.joint;
    BodyState* a = BodyOf(d, joint.GetComponent<Rigidbody>());
    BodyState* b = BodyOf(d, joint.ConnectedBody());
    // Constraints act only between bodies in the Bullet world; a ragdoll bone joins it with its collider.
    if (!a || !b || a == b || a->outside || b->outside) return;
    // Between two kinematic bodies a joint has nothing to do; it forms once either turns dynamic.
    if (a->participant.role != Role::Dynamic && b->participant.role != Role::Dynamic) return;

    const Pose poseA = PoseOf(*a->participant.object);
    const Pose poseB = PoseOf(*b->participant.object);
    const glm::vec3 anchor = poseA.position + poseA.rotation * (joint.Anchor() * poseA.scale);
    glm::vec3 axis = poseA.position - poseB.position;
    axis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : poseA.rotation * glm::vec3(0, 1, 0);
    const btTransform frame = ToBt(anchor, TwistFrame(axis));
    const btTransform frameA = ToBt(poseA.position, poseA.rotation).inverse() * frame;
    const btTransform frameB = ToBt(poseB.position, poseB.rotation).inverse() * frame;

    state.constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
    const float swing = glm::radians(std::max(joint.SwingLimit(), 0.0f));
    state.constraint->setLimit(swing, swing, glm::radians(std::max(joint.TwistLimit(), 0.0f)));
    d.world->addConstraint(state.constraint.get(), true);
    state.a = a;
    state.b = b;
}

void FormAll(WorldData& d) {
    for (auto& [component, joint] : d.joints) TryForm(d, *joint);
}

ShapePart MakePart(Collider& collider, const glm::vec3& scale) {
    ShapePart part;
    part.collider = &collider;
    part.shape = collider.ScaledShape(scale);
    part.offset = collider.Center() * scale;
    part.bullet = MakeShape(part.shape);
    return part;
}

// Takes the body out of the world, rebuilds it from its parts and the Rigidbody's settings at the
// transform's pose, and puts it back.
void Reassemble(WorldData& d, BodyState& s) {
    Rigidbody& rigidbody = *s.rigidbody;
    Participant& p = s.participant;
    btRigidBody& body = *s.body;

    const bool wasDynamic = s.assembled && p.role == Role::Dynamic;
    const glm::vec3 keptVelocity = wasDynamic ? ToGlm(body.getLinearVelocity()) : glm::vec3(0.0f);
    const glm::vec3 keptSpin = wasDynamic ? ToGlm(body.getAngularVelocity()) : glm::vec3(0.0f);

    UnformAround(d, s);
    RemoveFromWorld(d, p);
    Erase(d.kinematicBodies, &s);
    Erase(d.dynamicBodies, &s);

    const Pose pose = PoseOf(*p.object);
    p.position = pose.position;
    p.rotation = pose.rotation;
    if (pose.scale != p.scale) {
        for (ShapePart& part : p.parts) {
            part.shape = part.collider->ScaledShape(pose.scale);
            part.offset = part.collider->Center() * pose.scale;
            part.bullet = MakeShape(part.shape);
        }
    }
    p.scale = pose.scale;

    btCollisionShape* shape = s.pointShape.get();
    p.compound.reset();
    if (p.parts.size() == 1 && p.parts.front().offset == glm::vec3(0.0f)) {
        shape = p.parts.front().bullet.get();
    } else if (!p.parts.empty()) {
        p.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p.parts.size()));
        for (ShapePart& part : p.parts)
            p.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(part.offset)),
                                      part.bullet.get());
        shape = p.compound.get();
    }
    body.setCollisionShape(shape);

    const bool kinematic = rigidbody.IsKinematic();
    p.role = kinematic ? Role::Kinematic : Role::Dynamic;
    const float mass = kinematic ? 0.0f : rigidbody.Mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (p.parts.empty()) {
            // A point mass: a tiny sphere's inertia, so it never spins wildly.
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p.parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setDamping(0, 0);
    body.setFriction(kBodyFriction);
    body.setRestitution(kBodyRestitution);

    const btTransform at = ToBt(pose.position, pose.rotation);
    body.setWorldTransform(at);
    body.setInterpolationWorldTransform(at);
    body.clearForces();
    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setLinearVelocity(ToBt(wasDynamic ? keptVelocity : s.startVelocity));
        body.setAngularVelocity(ToBt(wasDynamic ? keptSpin : s.startSpin));
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());

    s.outside = p.parts.empty();
    if (!s.outside) AddToWorld(d, p);
    body.setGravity(rigidbody.UseGravity() && !kinematic ? ToBt(d.gravity) : btVector3(0, 0, 0));
    s.assembled = true;

    if (kinematic) {
        d.kinematicBodies.push_back(&s);
    } else {
        s.depth = DepthOf(*p.object);
        auto at = std::upper_bound(d.dynamicBodies.begin(), d.dynamicBodies.end(), s.depth,
                                   [](int depth, const BodyState* other) { return depth < other->depth; });
        d.dynamicBodies.insert(at, &s);
    }
    FormAll(d);
}

void SyncBody(WorldData& d, BodyState& s) {
    Participant& p = s.participant;
    const Pose pose = PoseOf(*p.object);
    if (pose.position == p.position && pose.rotation == p.rotation && pose.scale == p.scale) return;
    if (pose.scale != p.scale) {
        Reassemble(d, s);
        return;
    }
    p.position = pose.position;
    p.rotation = pose.rotation;
    Touch(d, p);
    const btTransform at = ToBt(pose.position, pose.rotation);
    s.body->setWorldTransform(at);
    if (p.role == Role::Dynamic) {
        // Moved by code: a teleport, keeping its velocity.
        s.body->setInterpolationWorldTransform(at);
        s.body->activate(true);
    }
}

bool Eligible(const Collider& collider) {
    return !IsController(collider) && !collider.IsTrigger() && collider.IsActiveAndEnabled();
}

// --- contacts ---

void QueueEnter(WorldData& d, const PairCandidate& pair) {
    Participant& a = *pair.a;
    Participant& b = *pair.b;
    if (a.role == Role::Trigger || b.role == Role::Trigger) {
        Participant& trigger = a.role == Role::Trigger ? a : b;
        Participant& other = &trigger == &a ? b : a;
        d.scenes.QueueTriggerEnter(*trigger.object, *other.object);
        d.scenes.QueueTriggerEnter(*other.object, *trigger.object);
        return;
    }
    const glm::vec3 va = VelocityOf(a);
    const glm::vec3 vb = VelocityOf(b);
    scene::Collision toA;
    toA.gameObject = scene::Handle<scene::GameObject>(b.object);
    toA.tag = b.object->Tag();
    toA.point = pair.point;
    toA.normal = pair.normal;
    toA.relativeVelocity = vb - va;
    scene::Collision toB;
    toB.gameObject = scene::Handle<scene::GameObject>(a.object);
    toB.tag = a.object->Tag();
    toB.point = pair.point;
    toB.normal = -pair.normal;
    toB.relativeVelocity = va - vb;
    d.scenes.QueueCollisionEnter(*a.object, std::move(toA));
    d.scenes.QueueCollisionEnter(*b.object, std::move(toB));
}

void FindContacts(WorldData& d) {
    d.candidates.clear();
    const int manifolds = d.dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = d.dispatcher->getManifoldByIndexInternal(i);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        Participant* a = ParticipantOf(manifold->getBody0());
        Participant* b = ParticipantOf(manifold->getBody1());
        if (!a || !b || a == b || a->parts.empty() || b->parts.empty()) continue;
        const bool aTrigger = a->role == Role::Trigger;
        const bool bTrigger = b->role == Role::Trigger;
        if (aTrigger && bTrigger) continue;
        if (!aTrigger && !bTrigger && a->role != Role::Dynamic && b->role != Role::Dynamic) continue;

        int deepest = 0;
        for (int j = 1; j < count; ++j) {
            if (manifold->getContactPoint(j).getDistance() < manifold->getContactPoint(deepest).getDistance())
                deepest = j;
        }
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        PairCandidate pair;
        pair.a = a;
        pair.b = b;
        pair.deepest = point.getDistance();
        pair.point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        pair.normal = ToGlm(point.m_normalWorldOnB);
        if (a->id > b->id) {
            std::swap(pair.a, pair.b);
            pair.normal = -pair.normal;
        }
        pair.key = (std::uint64_t{pair.a->id} << 32) | pair.b->id;
        d.candidates.push_back(pair);
    }
    std::sort(d.candidates.begin(), d.candidates.end(), [](const PairCandidate& x, const PairCandidate& y) {
        return x.key != y.key ? x.key < y.key : x.deepest < y.deepest;
    });

    d.nextTouching.clear();
    for (std::size_t i = 0; i < d.candidates.size(); ++i) {
        const PairCandidate& pair = d.candidates[i];
        // Sorted deepest first within a key: the first of each key stands for the pair.
        if (i > 0 && d.candidates[i - 1].key == pair.key) continue;
        if (std::binary_search(d.touching.begin(), d.touching.end(), pair.key)) {
            d.nextTouching.push_back(pair.key);
            continue;
        }
        const bool trigger = pair.a->role == Role::Trigger || pair.b->role == Role::Trigger;
        if (pair.deepest > (trigger ? kTriggerEnterDistance : kCollisionEnterDistance)) continue;
        d.nextTouching.push_back(pair.key);
        QueueEnter(d, pair);
    }
    std::swap(d.touching, d.nextTouching);
}

// As Bullet's own step does for each body: forces and gravity into velocity, velocity into pose;
// most bullets do not spin, and then moving them is an addition.
void MoveOutsiders(WorldData& d, float dt) {
    for (BodyState* s : d.dynamicBodies) {
        if (!s->outside) continue;
        btRigidBody& body = *s->body;
        body.applyGravity();
        body.integrateVelocities(dt);
        btTransform next = body.getWorldTransform();
        const bool spinning = !body.getAngularVelocity().fuzzyZero();
        if (spinning) {
            btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                                body.getAngularVelocity(), dt, next);
        } else {
            next.setOrigin(next.getOrigin() + body.getLinearVelocity() * dt);
        }
        body.setWorldTransform(next);
        body.setInterpolationWorldTransform(next);
        if (spinning) body.updateInertiaTensor();
        body.clearForces();
    }
}

void ApplyDrag(WorldData& d, float dt) {
    for (BodyState* s : d.dynamicBodies) {
        const Rigidbody& rigidbody = *s->rigidbody;
        if (!s->body->isActive()) continue;
        if (rigidbody.Drag() > 0)
            s->body->setLinearVelocity(s->body->getLinearVelocity() *
                                       std::max(0.0f, 1 - rigidbody.Drag() * dt));
        if (rigidbody.AngularDrag() > 0)
            s->body->setAngularVelocity(s->body->getAngularVelocity() *
                                        std::max(0.0f, 1 - rigidbody.AngularDrag() * dt));
    }
}

void WriteBack(WorldData& d) {
    for (BodyState* s : d.dynamicBodies) {
        if (!s->body->isActive()) continue;
        Touch(d, s->participant);
        const btTransform& at = s->body->getWorldTransform();
        scene::Transform& transform = s->participant.object->GetTransform();
        transform.SetPositionAndRotation(ToGlm(at.getOrigin()), ToGlm(at.getRotation()));
        // Read back: what the next sync compares with is what the transform reports.
        s->participant.position = transform.Position();
        s->participant.rotation = transform.Rotation();
    }
}

}  // namespace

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
        if (collider->IsActiveAndEnabled() && !collider->IsInWorld()) Join(*collider);
    }
    for (CharacterJoint* joint : scenes.FindObjectsOfType<CharacterJoint>()) {
        if (joint->IsActiveAndEnabled()) Join(*joint);
    }
}

PhysicsWorld::~PhysicsWorld() {
    WorldData& d = *_data;
    for (auto& hook : d.hooks) hook->Dispose();
    d.hooks.clear();
    auto& worlds = LiveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());

    for (auto& [component, joint] : d.joints) {
        Unform(d, *joint);
        joint->joint->_world = nullptr;
        joint->joint->_state = nullptr;
    }
    for (auto& [component, body] : d.bodies) {
        Rigidbody& rigidbody = *body->rigidbody;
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
    for (BodyState* s : d.dynamicBodies) {
        if (!s->rigidbody->UseGravity()) continue;
        s->body->setGravity(ToBt(gravity));
        s->body->activate(true);
    }
}

std::uint64_t PhysicsWorld::Revision(LayerMask mask) const {
    SyncIfStale();
    std::uint64_t revision = scene::GameObject::LayerChanges();
    for (int layer = 0; layer < scene::GameObject::LayerCount; ++layer) {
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
    if (!(dt > 0)) return;
    WorldData& d = *_data;
    SyncTransforms();
    for (BodyState* s : d.dynamicBodies) s->participant.preStepVelocity = ToGlm(s->body->getLinearVelocity());
    d.world->stepSimulation(dt, 0, dt);
    MoveOutsiders(d, dt);
    ApplyDrag(d, dt);
    WriteBack(d);
    FindContacts(d);
    d.stale = false;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, LayerMask mask, QueryTriggers triggers,
                           const scene::GameObject* ignore) const {
    return SphereCast(origin, 0, direction, maxDistance, hit, mask, triggers, ignore);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit* hit, LayerMask mask, QueryTriggers triggers,
                              const scene::GameObject* ignore) const {
    const float length = glm::length(direction);
    if (!(length > 1e-8f) || !(maxDistance > 0) || !(radius >= 0)) return false;
    const glm::vec3 dir = direction / length;
    const float distance = std::min(maxDistance, kMaxCastDistance);
    SyncIfStale();
    CastCollector collector({mask, triggers == QueryTriggers::Collide, ignore}, origin, dir, distance,
                            radius);
    _data->broadphase->rayTest(ToBt(origin), ToBt(origin + dir * distance), collector,
                               ToBt(glm::vec3(-radius)), ToBt(glm::vec3(radius)));
    if (!collector.collider) return false;
    if (hit) {
        hit->distance = collector.best;
        hit->point = collector.point;
        hit->normal = collector.normal;
        hit->collider = collector.collider;
    }
    return true;
}

// --- membership ---

void PhysicsWorld::Join(Collider& collider) {
    if (collider.IsInWorld()) return;
    WorldData& d = *_data;
    collider._world = this;
    if (Eligible(collider)) {
        auto found = d.bodyOfObject.find(&collider.GetGameObject());
        if (found != d.bodyOfObject.end()) {
            BodyState& s = *found->second;
            s.participant.parts.push_back(MakePart(collider, s.participant.scale));
            collider._partOfBody = true;
            Reassemble(d, s);
            return;
        }
    }
    const Role role = IsController(collider) ? Role::Controller
                      : collider.IsTrigger() ? Role::Trigger
                                             : Role::Static;
    collider._participant = &CreateFollower(d, collider, role);
}

void PhysicsWorld::Leave(Collider& collider) {
    if (collider._world != this) return;
    WorldData& d = *_data;
    if (collider._partOfBody) {
        collider._partOfBody = false;
        collider._world = nullptr;
        auto found = d.bodyOfObject.find(&collider.GetGameObject());
        if (found == d.bodyOfObject.end()) return;
        BodyState& s = *found->second;
        auto& parts = s.participant.parts;
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [&](const ShapePart& part) { return part.collider == &collider; }),
                    parts.end());
        Reassemble(d, s);
        return;
    }
    if (Participant* p = collider._participant) DestroyFollower(d, collider, *p);
    collider._participant = nullptr;
    collider._world = nullptr;
}

void PhysicsWorld::Reshape(Collider& collider) {
    if (collider._world != this) return;
    WorldData& d = *_data;
    const bool trigger = collider.IsTrigger();
    if (collider._partOfBody) {
        if (trigger) {
            // A trigger never belongs to a body.
            Leave(collider);
            Join(collider);
            return;
        }
        auto found = d.bodyOfObject.find(&collider.GetGameObject());
        if (found == d.bodyOfObject.end()) return;
        BodyState& s = *found->second;
        for (ShapePart& part : s.participant.parts) {
            if (part.collider == &collider) part = MakePart(collider, s.participant.scale);
        }
        Reassemble(d, s);
        return;
    }
    Participant* p = collider._participant;
    if (!p) return;
    const bool wasTrigger = p->role == Role::Trigger;
    if (p->role != Role::Controller &&
        (trigger != wasTrigger || d.bodyOfObject.count(&collider.GetGameObject()))) {
        Leave(collider);
        Join(collider);
        return;
    }
    RebuildFollower(d, *p);
}

void PhysicsWorld::Join(Rigidbody& rigidbody) {
    if (rigidbody._world) return;
    WorldData& d = *_data;
    auto owned = std::make_unique<BodyState>();
    BodyState& s = *owned;
    s.rigidbody = &rigidbody;
    s.participant.id = d.nextId++;
    s.participant.object = &rigidbody.GetGameObject();
    s.participant.body = &s;
    s.participant.scale = rigidbody.GetTransform().LossyScale();
    s.startVelocity = rigidbody._velocity;
    s.startSpin = rigidbody._angularVelocity;
    s.pointShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.Mass(), nullptr, s.pointShape.get());
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&s.participant);
    s.participant.collisionObject = s.body.get();
    rigidbody._world = this;
    rigidbody._state = &s;
    d.bodyOfObject[s.participant.object] = &s;
    d.bodies[&rigidbody] = std::move(owned);

    for (Collider* collider : s.participant.object->GetComponents<Collider>()) {
        if (!Eligible(*collider)) continue;
        if (collider->_world == this && collider->_participant) {
            DestroyFollower(d, *collider, *collider->_participant);
            collider->_participant = nullptr;
        } else if (collider->_world && collider->_world != this) {
            continue;
        }
        collider->_world = this;
        collider->_partOfBody = true;
        s.participant.parts.push_back(MakePart(*collider, s.participant.scale));
    }
    Reassemble(d, s);
}

void PhysicsWorld::Leave(Rigidbody& rigidbody) {
    if (rigidbody._world != this) return;
    WorldData& d = *_data;
    auto found = d.bodies.find(&rigidbody);
    if (found == d.bodies.end()) return;
    BodyState& s = *found->second;
    if (s.participant.role == Role::Dynamic) {
        rigidbody._velocity = ToGlm(s.body->getLinearVelocity());
        rigidbody._angularVelocity = ToGlm(s.body->getAngularVelocity());
    }
    UnformAround(d, s);
    RemoveFromWorld(d, s.participant);
    Erase(d.kinematicBodies, &s);
    Erase(d.dynamicBodies, &s);
    d.bodyOfObject.erase(s.participant.object);
    std::vector<Collider*> parts;
    parts.reserve(s.participant.parts.size());
    for (ShapePart& part : s.participant.parts) parts.push_back(part.collider);
    d.bodies.erase(found);
    rigidbody._world = nullptr;
    rigidbody._state = nullptr;
    // Its colliders stay where they are, as colliders without a body.
    for (Collider* collider : parts) {
        collider->_world = nullptr;
        collider->_partOfBody = false;
        if (collider->IsActiveAndEnabled()) Join(*collider);
    }
}

void PhysicsWorld::Rebuild(Rigidbody& rigidbody) {
    if (rigidbody._world != this || !rigidbody._state) return;
    rigidbody._state->startVelocity = rigidbody._velocity;
    rigidbody._state->startSpin = rigidbody._angularVelocity;
    Reassemble(*_data, *rigidbody._state);
}

void PhysicsWorld::Join(CharacterJoint& joint) {
    if (joint._world) return;
    WorldData& d = *_data;
    auto owned = std::make_unique<JointState>();
    owned->joint = &joint;
    joint._world = this;
    joint._state = owned.get();
    JointState& state = *owned;
    d.joints[&joint] = std::move(owned);
    TryForm(d, state);
}

void PhysicsWorld::Leave(CharacterJoint& joint) {
    if (joint._world != this) return;
    WorldData& d = *_data;
    auto found = d.joints.find(&joint);
    if (found != d.joints.end()) {
        Unform(d, *found->second);
        d.joints.erase(found);
    }
    joint._world = nullptr;
    joint._state = nullptr;
}

// --- character controllers ---

bool PhysicsWorld::SweepController(const CharacterController& controller, const glm::vec3& center,
                                   const glm::vec3& motion, detail::ControllerHit& hit) const {
    const Participant* self = controller._participant;
    const float length = glm::length(motion);
    if (!self || length < 1e-7f) return false;
    const auto* capsule = static_cast<const btConvexShape*>(self->parts.front().bullet.get());
    ControllerSweepCallback callback(*self, motion / length);
    const btTransform from(btQuaternion::getIdentity(), ToBt(center));
    const btTransform to(btQuaternion::getIdentity(), ToBt(center + motion));
    _data->world->convexSweepTest(capsule, from, to, callback);
    if (callback.hit.fraction >= 1) return false;
    hit = callback.hit;
    return true;
}

glm::vec3 PhysicsWorld::Depenetrate(const CharacterController& controller, const glm::vec3& center) {
    Participant* self = controller._participant;
    if (!self) return center;
    // The first thing a move does: what it sweeps against must be where the transforms say.
    SyncIfStale();
    glm::vec3 at = center;
    for (int i = 0; i < 4; ++i) {
        self->collisionObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(at)));
        PenetrationCallback callback(*self);
        _data->world->contactTest(self->collisionObject, callback);
        if (glm::dot(callback.push, callback.push) < 1e-10f) break;
        at += callback.push;
    }
    return at;
}

void PhysicsWorld::PlaceController(CharacterController& controller) {
    Participant* p = controller._participant;
    if (!p) return;
    const Pose pose = PoseOf(*p->object);
    if (pose.scale != p->scale) {
        RebuildFollower(*_data, *p);
        return;
    }
    p->position = pose.position;
    p->rotation = pose.rotation;
    p->collisionObject->setWorldTransform(FollowerTransform(*p));
    _data->world->updateSingleAabb(p->collisionObject);
    Touch(*_data, *p);
}

}  // namespace engine::physics
