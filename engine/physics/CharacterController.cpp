/*
 * Moves an upright capsule by sweeps instead of forces. Move takes a starting centre from the
 * world's Depenetrate, runs an up, an across and a down phase on it, and only then writes the
 * transform and informs the world. The phases share that one working centre, so their order
 * matters: the lift for a step comes before the walk and is given back after it. The flags left by
 * one move decide whether the next may step and whether SimpleMove restarts its fall speed.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine::physics {

namespace {

// Bounds the sweeps of the across and down phases; motion still left after the last one is
// dropped.
constexpr int kSlideIterations = 4;
// Shorter moves count as none, which also keeps advance from dividing by a zero length.
constexpr float kMinMove = 1e-5f;

}  // namespace

void CharacterController::DescribeFields(scene::FieldList<CharacterController>& fields) {
    fields.Add("_radius", &CharacterController::_radius).Add("_height", &CharacterController::_height);
    DescribeCenterField(fields);
    fields.Add("_stepOffset", &CharacterController::_stepOffset)
        .Add("_slopeLimit", &CharacterController::_slopeLimit)
        .Add("_skinWidth", &CharacterController::_skinWidth);
}

void CharacterController::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

ColliderShape CharacterController::ScaledShape(const glm::vec3& lossyScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    // The width takes the larger of the x and z scales, since the capsule stands along y whatever
    // the object's rotation.
    shape.axis = 1;
    const glm::vec3 scale = glm::abs(lossyScale);
    shape.radius = std::abs(_radius) * std::max(scale.x, scale.z);
    const float half = std::max(std::abs(_height) * scale.y * 0.5f, shape.radius);
    shape.halfSegment = half - shape.radius;
    return shape;
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    // With the flags cleared too, a controller enabled again starts ungrounded, so its first move
    // gets no step lift.
    _velocity = glm::vec3(0.0f);
    _flags = CollisionFlags::None;
    _fallSpeed = 0;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!IsActiveAndEnabled()) return CollisionFlags::None;
    scene::Transform& transform = GetTransform();
    const float dt = Manager().Loop().DeltaTime();
    const glm::vec3 start = transform.Position();
    PhysicsWorld* world = World();
    // With no world nothing can block: the whole motion is applied, and the controller never
    // counts as grounded.
    if (!world) {
        transform.SetPosition(start + motion);
        _flags = CollisionFlags::None;
        _velocity = dt > 0 ? motion / dt : glm::vec3(0.0f);
        return _flags;
    }

    // Leads from the transform's position to the capsule's centre in world space; it is subtracted
    // again when the position is written back.
    const glm::vec3 offset = transform.Rotation() * (Center() * transform.LossyScale());
    glm::vec3 center = world->Depenetrate(*this, start + offset);
    const float skin = std::max(_skinWidth, 0.001f);
    // A surface is walkable when its normal's y reaches the cosine of the limit, about 0.707 for
    // 45 degrees.
    const float minGroundNormalY = std::cos(glm::radians(std::clamp(_slopeLimit, 0.0f, 90.0f)));

    // Moves the capsule along `move` until it is a skin width from whatever is in the way.
    auto advance = [&](const glm::vec3& move, detail::ControllerHit& hit, float& travelled) {
        travelled = 0;
        const float length = glm::length(move);
        if (length < kMinMove) return false;
        const glm::vec3 direction = move / length;
        // The sweep reaches one skin beyond the move, so a wall just past the end still keeps its
        // distance.
        if (!world->SweepController(*this, center, direction * (length + skin), hit)) {
            center += move;
            travelled = length;
            return false;
        }
        // Length 1, skin 0.02 and a hit at fraction 0.5 give 0.51 - 0.02 = 0.49. The lower clamp
        // stops a hit nearer than the skin from pushing the capsule backwards.
        travelled = std::clamp(hit.fraction * (length + skin) - skin, 0.0f, length);
        center += direction * travelled;
        return true;
    };

    const ColliderShape capsule = ScaledShape(transform.LossyScale());
    // Taken before any lift, so that the height of a step is measured from where the feet started.
    const float startBottom = center.y - capsule.halfSegment - capsule.radius;

    // Ground is a walkable surface, or the edge of one no higher than a step: a capsule riding
    // over a step's edge touches it with a steep contact normal, but what lies under it is flat.
    auto isGround = [&](const detail::ControllerHit& hit) {
        if (hit.normal.y >= minGroundNormalY) return true;
        if (hit.normal.y <= 0 || hit.point.y - startBottom > std::max(_stepOffset, 0.0f) + skin) return false;
        // Points against the normal's horizontal part: the ray starts 0.02 past the edge and 0.05
        // above the contact, and ends 0.05 below it.
        glm::vec3 inward(-hit.normal.x, 0, -hit.normal.z);
        if (glm::length(inward) > 1e-4f) inward = glm::normalize(inward) * 0.02f;
        RaycastHit below;
        return world->Raycast(hit.point + inward + glm::vec3(0, 0.05f, 0), {0, -1, 0}, 0.1f, &below,
                              kAllLayers, QueryTriggers::Ignore, &GetGameObject()) &&
               below.normal.y >= minGroundNormalY;
    };

    CollisionFlags flags = CollisionFlags::None;
    const glm::vec3 horizontal(motion.x, 0, motion.z);
    const float up = std::max(motion.y, 0.0f);
    const float down = std::max(-motion.y, 0.0f);
    const bool walking = glm::length(horizontal) > kMinMove;
    // IsGrounded still reports the previous move here, because _flags is written at the end. An
    // airborne controller gets no lift.
    const float step = walking && IsGrounded() ? std::max(_stepOffset, 0.0f) : 0.0f;

    // Up: any upward motion, and the lift that lets a walk climb a step.
    float stepped = 0;
    if (up + step > 0) {
        detail::ControllerHit hit;
        float rose = 0;
        // A ceiling that cuts short a mere step lift is not reported as Above.
        if (advance(glm::vec3(0, up + step, 0), hit, rose) && up > 0) flags |= CollisionFlags::Above;
        // Only the rise beyond the requested one is given back: up 0.1 with step 0.3 that rose
        // 0.25 leaves 0.15.
        stepped = std::max(0.0f, rose - up);
    }

    // Across: slide along walls; walkable slopes are walked up.
    if (walking) {
        glm::vec3 remaining = horizontal;
        for (int i = 0; i < kSlideIterations && glm::length(remaining) > kMinMove; ++i) {
            detail::ControllerHit hit;
            float travelled = 0;
            const glm::vec3 direction = glm::normalize(remaining);
            if (!advance(remaining, hit, travelled)) break;
            remaining -= direction * travelled;
            glm::vec3 n = hit.normal;
            if (n.y < minGroundNormalY) {
                flags |= CollisionFlags::Sides;
                // Too steep to climb: slide sideways only.
                n.y = 0;
                // A normal with no horizontal part, such as a flat underside, offers no wall to
                // slide along.
                if (glm::length(n) < 1e-4f) break;
                n = glm::normalize(n);
            }
            // Removes the part that runs into the surface: (1, 0, 1) against normal (-1, 0, 0)
            // becomes (0, 0, 1).
            remaining -= n * glm::dot(remaining, n);
        }
    }

    // Down: give back the lift, fall by the downward motion, and stop on the ground.
    const float drop = stepped + down;
    if (drop > 0) {
        glm::vec3 remaining(0, -drop, 0);
        for (int i = 0; i < kSlideIterations && glm::length(remaining) > kMinMove; ++i) {
            detail::ControllerHit hit;
            float travelled = 0;
            const glm::vec3 direction = glm::normalize(remaining);
            if (!advance(remaining, hit, travelled)) break;
            remaining -= direction * travelled;
            if (isGround(hit)) {
                flags |= CollisionFlags::Below;
                break;
            }
            flags |= CollisionFlags::Sides;
            // Off a steep slope: slide down it, never up.
            remaining -= hit.normal * glm::dot(remaining, hit.normal);
            remaining.y = std::min(remaining.y, 0.0f);
        }
    }

    // Standing on the ground with no downward motion still counts as grounded.
    if (!HasFlag(flags, CollisionFlags::Below) && motion.y <= 0) {
        detail::ControllerHit hit;
        // Probes two skins down, since a resting capsule hovers about one skin above its floor.
        // The centre is not moved.
        if (world->SweepController(*this, center, glm::vec3(0, -2 * skin, 0), hit) && isGround(hit))
            flags |= CollisionFlags::Below;
    }

    transform.SetPosition(center - offset);
    world->PlaceController(*this);
    _flags = flags;
    // Uses the distance really covered, including any shift by Depenetrate, so a blocked walk
    // reports less than was asked.
    _velocity = dt > 0 ? (transform.Position() - start) / dt : glm::vec3(0.0f);
    return flags;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    if (!IsActiveAndEnabled()) return false;
    const float dt = Manager().Loop().DeltaTime();
    const float gravity = World() ? World()->Gravity().y : -9.81f;
    // Reset before gravity is added, so a grounded frame still asks for a small drop and the down
    // phase can find the floor again: at 0.02 s and -9.81 it is about -0.004 units.
    if (IsGrounded()) _fallSpeed = 0;
    _fallSpeed += gravity * dt;
    Move(glm::vec3(speed.x * dt, _fallSpeed * dt, speed.z * dt));
    return IsGrounded();
}

}  // namespace engine::physics
