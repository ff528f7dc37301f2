/*
 * Answers ray and sphere casts, and gives character controllers their sweep, push-out and
 * placement against the Bullet world in _data. A ray is a sphere cast of radius zero: the
 * broadphase names candidates and CastCollector tests their shapes with the engine's own cast
 * code. Controllers use Bullet's convex sweep and contact test instead, with callbacks that skip
 * the character's own hierarchy. Casts and Depenetrate sync stale transforms first;
 * SweepController does not, so a move has to call Depenetrate before it sweeps.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/WorldInternals.h"

namespace engine::physics {

using namespace detail;

namespace {

struct QueryFilter {
    LayerMask mask = kAllLayers;
    bool triggers = false;
    const scene::GameObject* ignore = nullptr;

    // The hierarchy walk comes last, after the cheap tests have thrown out most misfits. A mask of
    // 4 accepts layer 2 alone, since LayerBit(2) is 1 << 2.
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
        // The broadphase reads these base class fields for its box tests, so they must be filled
        // before rayTest. A zero component gets a huge inverse instead of a division by zero:
        // direction (0, -1, 0) gives inverses (large, -1, large) and signs (0, 1, 0).
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // In world units because the direction is unit length. It is not shortened as hits come
        // in; `best` does that job inside process.
        m_lambda_max = distance;
    }

    // Each path returns true, so a rejected candidate does not end the search.
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Participant* p = ParticipantOf(object);
        if (!p || !_filter.Accepts(*p)) return true;
        const btTransform& pose = object->getWorldTransform();
        for (const ShapePart& part : p->parts) {
            // The cast is moved into the part's own frame rather than the shape into the world.
            // Parts have an offset but no rotation of their own, so the body's rotation serves for
            // all of them.
            const btTransform at = pose * btTransform(btQuaternion::getIdentity(), ToBt(part.offset));
            const glm::vec3 origin = ToGlm(at.invXform(ToBt(_origin)));
            // The transpose of a rotation is its inverse. It keeps lengths, so hit distances from
            // different parts and objects can be compared directly.
            const glm::vec3 direction = ToGlm(at.getBasis().transpose() * ToBt(_direction));
            // Never the collider the cast starts in.
            if (detail::OverlapsShape(part.shape, origin, _radius, kInsideSlack)) continue;
            detail::ShapeCastHit hit;
            if (!detail::CastAgainst(part.shape, origin, direction, best, _radius, hit)) continue;
            // `best` starts as the full cast length, so the first hit may lie exactly at the end
            // of the cast. After that only a strictly closer one wins: of two hits at 4.0, the
            // first one tested stays.
            if (collider && hit.distance >= best) continue;
            best = hit.distance;
            collider = part.collider;
            point = ToGlm(at * ToBt(hit.point));
            normal = ToGlm(at.getBasis() * ToBt(hit.normal));
        }
        return true;
    }

    // The other results mean something only once `collider` is set; until then this is just the
    // cast's length.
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
        // The fraction runs from 0 at the start of the motion to 1 at its end. Returning the
        // current closest one rejects this hit and leaves the sweep's limit as it was.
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
        // Bullet takes this member as the limit for the objects still to be tested, so it must
        // shrink along with the stored hit.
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

// Sums the pushes that would move the controller out of what it overlaps. Contacts on two walls of
// a corner add up to a diagonal push.
class PenetrationCallback final : public btCollisionWorld::ContactResultCallback {
  public:
    explicit PenetrationCallback(const Participant& self) : _self(self) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksController(_self, proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports overlap as a negative distance: -0.02 is a depth of 0.02. Separated or
        // barely touching points add nothing.
        const float depth = -point.getDistance();
        if (depth <= 1e-4f) return 0;
        glm::vec3 n = ToGlm(point.m_normalWorldOnB);
        // Bullet's normal points from the second object to the first. When the controller is the
        // second it has to be turned round, or the push would drive the capsule deeper.
        if (first->getCollisionObject() != _self.collisionObject) n = -n;
        push += n * depth;
        return 0;
    }

    glm::vec3 push{0.0f};

  private:
    const Participant& _self;
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, LayerMask mask, QueryTriggers triggers,
                           const scene::GameObject* ignore) const {
    return SphereCast(origin, 0, direction, maxDistance, hit, mask, triggers, ignore);
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit* hit, LayerMask mask, QueryTriggers triggers,
                              const scene::GameObject* ignore) const {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN fails as well. A radius of zero is valid and
    // makes the cast a ray.
    if (!(length > 1e-8f) || !(maxDistance > 0) || !(radius >= 0)) return false;
    // Callers may pass any length of direction: (0, 0, 5) with a maxDistance of 3 still reaches 3
    // units, not 15.
    const glm::vec3 dir = direction / length;
    const float distance = std::min(maxDistance, kMaxCastDistance);
    SyncIfStale();
    CastCollector collector({mask, triggers == QueryTriggers::Collide, ignore}, origin, dir, distance,
                            radius);
    // The two corners widen the broadphase test by the radius, so objects that only the sphere's
    // side would graze are still named.
    _data->broadphase->rayTest(ToBt(origin), ToBt(origin + dir * distance), collector,
                               ToBt(glm::vec3(-radius)), ToBt(glm::vec3(radius)));
    // On a miss the caller's hit is left untouched.
    if (!collector.collider) return false;
    if (hit) {
        hit->distance = collector.best;
        hit->point = collector.point;
        hit->normal = collector.normal;
        hit->collider = collector.collider;
    }
    return true;
}

// --- character controllers ---

bool PhysicsWorld::SweepController(const CharacterController& controller, const glm::vec3& center,
                                   const glm::vec3& motion, detail::ControllerHit& hit) const {
    const Participant* self = controller._participant;
    const float length = glm::length(motion);
    if (!self || length < 1e-7f) return false;
    // Relies on the controller's first part being its capsule; the cast to a convex shape is not
    // checked.
    const auto* capsule = static_cast<const btConvexShape*>(self->parts.front().bullet.get());
    ControllerSweepCallback callback(*self, motion / length);
    // Both ends have identity rotation, so the capsule stays upright whatever the character's own
    // rotation is.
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
    // Leaving one collider can push the capsule into another, so it tries up to four times and
    // stops once the push is shorter than about 1e-5.
    for (int i = 0; i < 4; ++i) {
        // contactTest works from the object's own pose, so the object itself is moved to each
        // trial position.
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
    // Moving the object would not resize its shape, so a new scale goes through a rebuild instead.
    if (pose.scale != p->scale) {
        RebuildFollower(*_data, *p);
        return;
    }
    // FollowerTransform gets only the participant, so the new pose must be stored before it is
    // called.
    p->position = pose.position;
    p->rotation = pose.rotation;
    p->collisionObject->setWorldTransform(FollowerTransform(*p));
    // The world does not refresh the boxes of all objects by itself; without this the broadphase
    // would go on finding the controller at its old place.
    _data->world->updateSingleAabb(p->collisionObject);
    Touch(*_data, *p);
}

}  // namespace engine::physics
