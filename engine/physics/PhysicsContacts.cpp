/*
 * Turns the contact manifolds Bullet holds after a step into enter events for pairs that have
 * newly met. FindContacts boils them down to the deepest contact per pair, compares the pairs with
 * those touching after the previous step, and hands the new ones to QueueEnter, which queues a
 * message for each side. The sorted key list `touching` is the memory between steps.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include "engine/physics/WorldInternals.h"

namespace engine::physics {

using namespace detail;

namespace detail {

// --- contacts ---

void QueueEnter(WorldData& d, const PairCandidate& pair) {
    Participant& a = *pair.a;
    Participant& b = *pair.b;
    // FindContacts drops pairs of two triggers, so exactly one side is a trigger here. Both are
    // told, without any contact data.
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
    // The pair's normal points from b towards a, which suits a as the receiver; b gets it
    // reversed.
    toA.normal = pair.normal;
    // The other's velocity as the receiver sees it: with va (3, 0, 0) and b at rest, a is told
    // (-3, 0, 0) and b (3, 0, 0).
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
        // A manifold can outlive its contact points while the two boxes still overlap.
        if (count == 0) continue;
        Participant* a = ParticipantOf(manifold->getBody0());
        Participant* b = ParticipantOf(manifold->getBody1());
        if (!a || !b || a == b || a->parts.empty() || b->parts.empty()) continue;
        const bool aTrigger = a->role == Role::Trigger;
        const bool bTrigger = b->role == Role::Trigger;
        if (aTrigger && bTrigger) continue;
        // Two solids meet only if at least one is dynamic.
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
        // Ordering by id gives a pair the same key whichever way round Bullet holds it. Ids 7 and
        // 3 become a = 3, b = 7 and key (3 << 32) | 7, and the normal turns with the swap.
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
        // The search needs `touching` sorted, which holds because keys are appended in sorted
        // order. A known pair stays while it has any contact point, even beyond the enter
        // distance, so jitter does not raise a second enter.
        if (std::binary_search(d.touching.begin(), d.touching.end(), pair.key)) {
            d.nextTouching.push_back(pair.key);
            continue;
        }
        const bool trigger = pair.a->role == Role::Trigger || pair.b->role == Role::Trigger;
        // A pair still too far apart is not recorded, so it is tried again next step.
        if (pair.deepest > (trigger ? kTriggerEnterDistance : kCollisionEnterDistance)) continue;
        d.nextTouching.push_back(pair.key);
        QueueEnter(d, pair);
    }
    std::swap(d.touching, d.nextTouching);
}

}  // namespace detail

}  // namespace engine::physics
