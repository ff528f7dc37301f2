/*
 * Mirrors the scene's colliders, rigidbodies and joints into Bullet and carries the results back.
 * A collider either owns a follower participant or is a part of the body on its object; the Join,
 * Leave and Reshape methods move it between the two, and a changed body goes through Reassemble.
 * The sync functions compare each transform with the pose stored in its participant and push
 * differences into Bullet, while WriteBack copies active dynamic bodies to their transforms and
 * stores the pose it reads back. WorldData owns the participants, bodies and joints through its
 * maps, and Bullet holds plain pointers to their objects, so an object leaves the Bullet world
 * before it is freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include "engine/physics/WorldInternals.h"

namespace engine::physics {

using namespace detail;

// --- colliders that follow their transforms ---

namespace detail {

// Bodies without colliders (a ragdoll's bones while it is off) meet no cast.
void Touch(WorldData& d, const Participant& p) {
    if (p.parts.empty()) return;
    // Counted per layer on adding, removing and moving, so a changed number means that something
    // on that layer is no longer where it was.
    ++d.layerRevisions[static_cast<std::size_t>(p.object->Layer())];
}

// Shape, flags and transform must be final before this call: Bullet takes the broadphase box from
// shape and transform, and sorts a rigid body as static or not by its flags.
void AddToWorld(WorldData& d, Participant& p) {
    Touch(d, p);
    if (auto* rigid = btRigidBody::upcast(p.collisionObject)) {
        d.world->addRigidBody(rigid, GroupOf(p), MaskOf(p));
    } else {
        d.world->addCollisionObject(p.collisionObject, GroupOf(p), MaskOf(p));
    }
}

void RemoveFromWorld(WorldData& d, Participant& p) {
    // Without a broadphase handle the object is not in the Bullet world, as with a body that has
    // no colliders, and there is nothing to remove or count.
    if (!p.collisionObject || !p.collisionObject->getBroadphaseHandle()) return;
    Touch(d, p);
    if (auto* rigid = btRigidBody::upcast(p.collisionObject)) {
        d.world->removeRigidBody(rigid);
    } else {
        d.world->removeCollisionObject(p.collisionObject);
    }
}

// Tests the box the object has now, so its transform must be updated before the call.
void WakeAround(WorldData& d, const btCollisionObject& object) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    WakeCallback wake;
    d.broadphase->aabbTest(min, max, wake);
}

// A follower has exactly one part, set directly as the object's shape, hence the zero offset.
// Replacing part.bullet lets go of the previous Bullet shape, so the object must be out of the
// world by then.
void BuildFollowerShape(Participant& p) {
    ShapePart& part = p.parts.front();
    part.shape = part.collider->ScaledShape(p.scale);
    // A controller stands upright whatever axis its shape reports.
    if (p.role == Role::Controller) part.shape.axis = 1;
    part.offset = glm::vec3(0.0f);
    part.bullet = MakeShape(part.shape);
    p.own->setCollisionShape(part.bullet.get());
}

// The participant lives on the heap and is owned by d.colliders; the follower list, Bullet's user
// pointer and the caller hold plain pointers to it, which stay valid when the unique_ptr is moved
// into the map.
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
            // Kinematic: it pushes dynamic bodies but is not pushed by them.
            object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            object.setActivationState(DISABLE_DEACTIVATION);
            break;
        default:
            object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Bullet skips a pair in which neither object is active, so a sleeping wall costs
            // nothing against sleeping bodies. SyncFollower wakes the neighbours when the wall
            // moves.
            object.setActivationState(ISLAND_SLEEPING);
            break;
    }
    object.setWorldTransform(FollowerTransform(p));
    AddToWorld(d, p);
    d.followers.push_back(&p);
    d.colliders[&collider] = std::move(owned);
    return p;
}

// The last line frees the participant, so p dangles afterwards and the caller has to clear or
// replace the collider's _participant.
void DestroyFollower(WorldData& d, Collider& collider, Participant& p) {
    RemoveFromWorld(d, p);
    Erase(d.followers, &p);
    d.colliders.erase(&collider);
}

// Shape or scale changed: same participant, new Bullet shape.
void RebuildFollower(WorldData& d, Participant& p) {
    // Taking the object out drops the pairs and contacts Bullet computed with the old shape;
    // adding it again computes a new box, group and mask.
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
    // Exact comparison is enough, because the stored values were read from the same transform: an
    // object that has not moved compares equal.
    if (pose.position == p.position && pose.rotation == p.rotation && pose.scale == p.scale) return;
    if (pose.scale != p.scale) {
        RebuildFollower(d, p);
    } else {
        p.position = pose.position;
        p.rotation = pose.rotation;
        p.collisionObject->setWorldTransform(FollowerTransform(p));
        // The broadphase keeps its own box for each object; until it is refreshed, queries would
        // look for the collider at its old place.
        d.world->updateSingleAabb(p.collisionObject);
        Touch(d, p);
    }
    // Triggers and controllers are kept awake, so their pairs are processed anyway. A static
    // collider sleeps, and a sleeping body would not notice it arriving.
    if (p.role == Role::Static) WakeAround(d, *p.collisionObject);
}

// --- bodies ---

void Unform(WorldData& d, JointState& joint) {
    if (!joint.constraint) return;
    // Bodies at rest would otherwise not notice that nothing holds them any more.
    for (BodyState* body : {joint.a, joint.b}) {
        if (body && body->participant.role == Role::Dynamic) body->body->activate(true);
    }
    // The world holds a plain pointer, so the constraint is removed before it is freed. The
    // JointState itself stays in d.joints, where a later TryForm can form it again.
    d.world->removeConstraint(joint.constraint.get());
    joint.constraint.reset();
    joint.a = nullptr;
    joint.b = nullptr;
}

// Has to run before the body is removed, rebuilt or freed, since a formed constraint refers to the
// btRigidBody directly.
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

// Every unmet condition is a quiet return, not an error: FormAll tries again after each
// Reassemble, so bodies and joints may join the world in any order.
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
    // The anchor is scaled, then rotated, then moved. With anchor (0, 1, 0), scale 2, no rotation
    // and the object at (3, 0, 0) it lies at (3, 2, 0).
    const glm::vec3 anchor = poseA.position + poseA.rotation * (joint.Anchor() * poseA.scale);
    glm::vec3 axis = poseA.position - poseB.position;
    // Objects closer than 0.0001 units give no usable direction, and normalizing a zero vector
    // yields NaN; this object's up axis stands in.
    axis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : poseA.rotation * glm::vec3(0, 1, 0);
    const btTransform frame = ToBt(anchor, TwistFrame(axis));
    // The same world frame is expressed in the space of each body, so the two agree at this moment
    // and the present pose becomes the joint's rest pose.
    const btTransform frameA = ToBt(poseA.position, poseA.rotation).inverse() * frame;
    const btTransform frameB = ToBt(poseB.position, poseB.rotation).inverse() * frame;

    state.constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
    // A negative limit counts as 0, which locks that motion; 45 degrees becomes about 0.785
    // radians.
    const float swing = glm::radians(std::max(joint.SwingLimit(), 0.0f));
    state.constraint->setLimit(swing, swing, glm::radians(std::max(joint.TwistLimit(), 0.0f)));
    // True turns off collision between the two joined bodies, whose shapes may overlap at the
    // joint.
    d.world->addConstraint(state.constraint.get(), true);
    state.a = a;
    state.b = b;
}

void FormAll(WorldData& d) {
    for (auto& [component, joint] : d.joints) TryForm(d, *joint);
}

// The offset is in the body's unrotated space: centre (0, 1, 0) at scale 2 gives (0, 2, 0).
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

    // Only a body that was already dynamic has a velocity worth keeping. On first assembly, or on
    // turning from kinematic to dynamic, the start velocities are used instead.
    const bool wasDynamic = s.assembled && p.role == Role::Dynamic;
    const glm::vec3 keptVelocity = wasDynamic ? ToGlm(body.getLinearVelocity()) : glm::vec3(0.0f);
    const glm::vec3 keptSpin = wasDynamic ? ToGlm(body.getAngularVelocity()) : glm::vec3(0.0f);

    UnformAround(d, s);
    RemoveFromWorld(d, p);
    // Taken off both lists because the role may change below; it is put on exactly one of them at
    // the end.
    Erase(d.kinematicBodies, &s);
    Erase(d.dynamicBodies, &s);

    const Pose pose = PoseOf(*p.object);
    p.position = pose.position;
    p.rotation = pose.rotation;
    // Also corrects parts that Join or Reshape just made with the previously stored scale.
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
    // A single centred shape is used directly, without the cost of a compound. Otherwise each part
    // is a child at its offset, and the centre of mass stays at the object's origin, wherever the
    // colliders sit.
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
    // Bullet expects mass 0 for a body that forces must not move.
    const float mass = kinematic ? 0.0f : rigidbody.Mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // An empty shape has no inertia to compute. The formula is 2/5 of mass times radius
        // squared with a radius of 0.1, so a mass of 2 gives 0.008 on each axis.
        if (p.parts.empty()) {
            // A point mass: a tiny sphere's inertia, so it never spins wildly.
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.01f);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    // setMassProps marks a body of mass 0 as static; clearing that here leaves a kinematic body
    // with the kinematic flag alone.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p.parts.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    // Keeps Bullet from putting the world's gravity on the body when it is added, so UseGravity
    // can be decided per body below.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet's damping stays off because ApplyDrag does the slowing.
    body.setDamping(0, 0);
    body.setFriction(kBodyFriction);
    body.setRestitution(kBodyRestitution);

    const btTransform at = ToBt(pose.position, pose.rotation);
    body.setWorldTransform(at);
    // Both poses are set alike, so the jump to the new place is not taken for motion.
    body.setInterpolationWorldTransform(at);
    body.clearForces();
    if (kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setLinearVelocity(ToBt(wasDynamic ? keptVelocity : s.startVelocity));
        body.setAngularVelocity(ToBt(wasDynamic ? keptSpin : s.startSpin));
        // Forced, because setActivationState does not leave DISABLE_DEACTIVATION, the state a
        // formerly kinematic body is still in.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());

    // A body without colliders stays out of the Bullet world; if dynamic, it is moved by
    // MoveOutsiders.
    s.outside = p.parts.empty();
    if (!s.outside) AddToWorld(d, p);
    // Bullet stores gravity as a force, mass times acceleration, so this relies on the mass set
    // above.
    body.setGravity(rigidbody.UseGravity() && !kinematic ? ToBt(d.gravity) : btVector3(0, 0, 0));
    s.assembled = true;

    if (kinematic) {
        d.kinematicBodies.push_back(&s);
    } else {
        s.depth = DepthOf(*p.object);
        // Keeps the list sorted by depth, with equals in order of arrival: a new depth 1 among 0,
        // 1, 1, 2 goes just before the 2. WriteBack walks the list in this order, so a parent is
        // placed before its children and does not drag them off their poses afterwards.
        auto at = std::upper_bound(d.dynamicBodies.begin(), d.dynamicBodies.end(), s.depth,
                                   [](int depth, const BodyState* other) { return depth < other->depth; });
        d.dynamicBodies.insert(at, &s);
    }
    // Forms again the joints undone at the start, now that pose, role and membership are settled.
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
    // A kinematic body keeps its old interpolation pose; from the difference Bullet derives the
    // velocity with which it pushes what it touches.
    if (p.role == Role::Dynamic) {
        // Moved by code: a teleport, keeping its velocity.
        s.body->setInterpolationWorldTransform(at);
        s.body->activate(true);
    }
}

// Decides whether a collider may be part of a body. Controllers and triggers keep a collision
// object of their own even beside a Rigidbody.
bool Eligible(const Collider& collider) {
    return !IsController(collider) && !collider.IsTrigger() && collider.IsActiveAndEnabled();
}

// As Bullet's own step does for each body: forces and gravity into velocity, velocity into pose;
// most bullets do not spin, and then moving them is an addition.
void MoveOutsiders(WorldData& d, float dt) {
    for (BodyState* s : d.dynamicBodies) {
        if (!s->outside) continue;
        btRigidBody& body = *s->body;
        // Gravity is added as a force, turned into velocity, and the new velocity moves the body.
        // From rest, with gravity -10 and dt 0.02, the velocity becomes -0.2 and the step -0.004.
        // Forces are cleared at the end of the loop, or they would act again in the next step.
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
        // The factor stops at 0, so strong drag halts a body instead of reversing it: with dt
        // 0.02, drag 0.5 keeps 0.99 of the velocity, while drag 100 would give -1 and is held at
        // 0.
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
        // A sleeping body has not moved, so its transform and its layer's revision are left alone.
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

}  // namespace detail

// --- membership ---

void PhysicsWorld::Join(Collider& collider) {
    if (collider.IsInWorld()) return;
    WorldData& d = *_data;
    collider._world = this;
    if (Eligible(collider)) {
        auto found = d.bodyOfObject.find(&collider.GetGameObject());
        // The object has a body in this world, so the collider becomes one of its parts and gets
        // no participant; mass properties and shape are worked out anew.
        if (found != d.bodyOfObject.end()) {
            BodyState& s = *found->second;
            s.participant.parts.push_back(MakePart(collider, s.participant.scale));
            collider._partOfBody = true;
            Reassemble(d, s);
            return;
        }
    }
    // The controller test comes first, so a controller keeps that role whatever its trigger flag
    // says.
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
        // The body may already be gone; then clearing the collider's own fields was all there was
        // to do.
        if (found == d.bodyOfObject.end()) return;
        BodyState& s = *found->second;
        auto& parts = s.participant.parts;
        parts.erase(std::remove_if(parts.begin(), parts.end(),
                                   [&](const ShapePart& part) { return part.collider == &collider; }),
                    parts.end());
        // Losing the last part leaves a body with an empty shape, outside the Bullet world but
        // still in its list.
        Reassemble(d, s);
        return;
    }
    if (Participant* p = collider._participant) DestroyFollower(d, collider, *p);
    collider._participant = nullptr;
    collider._world = nullptr;
}

// Rebuilds in place where the collider keeps its role, and leaves and rejoins where the role may
// differ. Rejoining creates a new participant with a new id; rebuilding keeps both.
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
    // Switching between trigger and solid needs other flags, and a solid collider beside a body
    // belongs in that body. A trigger turned solid there loses its follower in Leave and becomes a
    // part in Join.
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
    // The velocities last stored in the component, for example by an earlier Leave, become the
    // starting ones.
    s.startVelocity = rigidbody._velocity;
    s.startSpin = rigidbody._angularVelocity;
    // Bullet needs a shape even while the body has no colliders. It has no motion state either:
    // SyncBody and WriteBack exchange the poses.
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
        // A collider that was a follower gives that object up, or it would exist twice. One that
        // has not joined yet is taken in directly, and its own Join then returns at once.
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
    // Once, after all parts are gathered, rather than once per collider.
    Reassemble(d, s);
}

void PhysicsWorld::Leave(Rigidbody& rigidbody) {
    if (rigidbody._world != this) return;
    WorldData& d = *_data;
    auto found = d.bodies.find(&rigidbody);
    if (found == d.bodies.end()) return;
    BodyState& s = *found->second;
    // Saves the motion in the component, so that a later Join carries on with it.
    if (s.participant.role == Role::Dynamic) {
        rigidbody._velocity = ToGlm(s.body->getLinearVelocity());
        rigidbody._angularVelocity = ToGlm(s.body->getAngularVelocity());
    }
    UnformAround(d, s);
    RemoveFromWorld(d, s.participant);
    Erase(d.kinematicBodies, &s);
    Erase(d.dynamicBodies, &s);
    // Must precede the joins below, or the colliders would find this body again instead of
    // becoming followers.
    d.bodyOfObject.erase(s.participant.object);
    // Copied out first, because erasing the body frees its list of parts.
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
        // Colliders that are disabled or on an inactive object stay out of the world.
        if (collider->IsActiveAndEnabled()) Join(*collider);
    }
}

void PhysicsWorld::Rebuild(Rigidbody& rigidbody) {
    if (rigidbody._world != this || !rigidbody._state) return;
    // These matter when a kinematic body turns dynamic; one that is dynamic already keeps the
    // velocity it has in Bullet.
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
    // Forms at once if both bodies are ready; otherwise the joint waits in d.joints for a later
    // FormAll.
    TryForm(d, state);
}

void PhysicsWorld::Leave(CharacterJoint& joint) {
    if (joint._world != this) return;
    WorldData& d = *_data;
    auto found = d.joints.find(&joint);
    if (found != d.joints.end()) {
        // The constraint must be out of the Bullet world before erasing the state frees it.
        Unform(d, *found->second);
        d.joints.erase(found);
    }
    joint._world = nullptr;
    joint._state = nullptr;
}

}  // namespace engine::physics
