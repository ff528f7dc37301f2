/*
 * Casts a ray or a moving sphere against one collider shape, and tests a point or sphere for
 * overlap, all in the shape's own space with its centre at the origin. A moving sphere is reduced
 * to a ray by growing the shape by the sphere's radius and tracing the sphere's centre.
 * CastAgainst first finds the entry distance with the ray helper for the shape's kind, then
 * derives normal and contact point from the centre at that distance. Directions must have unit
 * length, since the quadratics leave out that factor and results are compared with maxDistance as
 * lengths.
 */
#include "engine/physics/ShapeCast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::physics::detail {

namespace {

// The largest float, so std::min over several candidates prefers a real hit.
constexpr float kNoHit = std::numeric_limits<float>::max();

// Entry distance of the ray into a sphere, or kNoHit. Starting inside counts as 0.
float RaySphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center, float radius) {
    // Solves t² + 2bt + c = 0 for the nearer root. From z = -5 along +z at a radius of 1 around
    // the origin: b = -5, c = 24, discriminant 1, so t = 4.
    const glm::vec3 m = origin - center;
    const float b = glm::dot(m, direction);
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0) return 0;
    // Outside and heading away, so the sphere lies behind the ray.
    if (b > 0) return kNoHit;
    const float discriminant = b * b - c;
    if (discriminant < 0) return kNoHit;
    return std::max(0.0f, -b - std::sqrt(discriminant));
}

// Entry distance of the ray into the capsule around segment a–b.
float RayCapsule(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a, const glm::vec3& b,
                 float radius) {
    const glm::vec3 axis = b - a;
    const float axisLength2 = glm::dot(axis, axis);
    // A segment without length has no direction to project on, so the capsule is treated as a
    // sphere.
    if (axisLength2 < 1e-12f) return RaySphere(origin, direction, a, radius);
    float best = std::min(RaySphere(origin, direction, a, radius), RaySphere(origin, direction, b, radius));
    // The side of the cylinder between the caps.
    const glm::vec3 m = origin - a;
    const float md = glm::dot(m, axis);
    const float nd = glm::dot(direction, axis);
    const float mn = glm::dot(m, direction);
    // Goes to zero as the ray becomes parallel to the axis. The side cannot be entered then, and
    // the two cap spheres already give the answer.
    const float qa = axisLength2 - nd * nd;
    const float k = glm::dot(m, m) - radius * radius;
    const float qc = axisLength2 * k - md * md;
    if (qa > 1e-9f) {
        const float qb = axisLength2 * mn - nd * md;
        const float discriminant = qb * qb - qa * qc;
        if (discriminant >= 0) {
            float t = (-qb - std::sqrt(discriminant)) / qa;
            if (qc <= 0) t = 0;  // starts inside the infinite cylinder
            // Position along the axis, scaled by axisLength2 to avoid a division: 0 is at a and
            // axisLength2 at b. Side hits beyond either end are left to the caps.
            const float s = md + t * nd;
            if (t >= 0 && s >= 0 && s <= axisLength2) best = std::min(best, t);
        }
    }
    return best;
}

// Entry distance of the ray into the box [-half, half], and the axis it enters through.
float RayBox(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& half, int& entryAxis) {
    // Starting at 0 discards boxes behind the ray. An origin inside the box gives distance 0 and
    // leaves entryAxis at -1.
    float enter = 0;
    float exit = kNoHit;
    entryAxis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either stays between them or misses; dividing by
        // the direction would blow up.
        if (std::abs(direction[i]) < 1e-12f) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return kNoHit;
            continue;
        }
        const float inverse = 1 / direction[i];
        float t1 = (-half[i] - origin[i]) * inverse;
        float t2 = (half[i] - origin[i]) * inverse;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            entryAxis = i;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return kNoHit;
    }
    return enter;
}

// Bits 0, 1 and 2 pick the positive side of x, y and z: 5 gives (+x, -y, +z).
glm::vec3 Corner(const glm::vec3& half, int bits) {
    return {bits & 1 ? half.x : -half.x, bits & 2 ? half.y : -half.y, bits & 4 ? half.z : -half.z};
}

// The box swept by a sphere is the box rounded by the radius: faces, then edges as capsules and
// corners where three of them meet.
float RayRoundedBox(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& half,
                    float radius) {
    int axis = -1;
    // The grown box has sharp edges, so it encloses the rounded one. A miss here is final, but a
    // hit near an edge or corner needs a closer test.
    const float t = RayBox(origin, direction, half + glm::vec3(radius), axis);
    if (t == kNoHit || radius <= 0) return t;
    const glm::vec3 p = origin + direction * t;
    int below = 0;
    int above = 0;
    for (int i = 0; i < 3; ++i) {
        if (p[i] < -half[i]) below |= 1 << i;
        if (p[i] > half[i]) above |= 1 << i;
    }
    const int outside = below | above;
    // At most one bit set: the entry point is over a face, where the grown and rounded boxes
    // coincide.
    if ((outside & (outside - 1)) == 0) return t;
    if (outside == 7) {
        float best = kNoHit;
        // Flipping one bit of the corner gives its neighbour along that axis, so these are the
        // three edges that meet here.
        for (int flip : {1, 2, 4})
            best = std::min(
                best, RayCapsule(origin, direction, Corner(half, above), Corner(half, above ^ flip), radius));
        return best;
    }
    // Two axes are outside, and the two corners differ only in the third. With x below and y
    // above, bits 6 and 2 span the edge along z at (-x, +y).
    return RayCapsule(origin, direction, Corner(half, below ^ 7), Corner(half, above), radius);
}

glm::vec3 ClosestOnSegment(const glm::vec3& point, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    if (length2 < 1e-12f) return a;
    return a + ab * std::clamp(glm::dot(point - a, ab) / length2, 0.0f, 1.0f);
}

void CapsuleSegment(const ColliderShape& shape, glm::vec3& a, glm::vec3& b) {
    a = glm::vec3(0.0f);
    a[shape.axis] = -shape.halfSegment;
    b = -a;
}

// The fallback covers a centre lying on the shape's core, where no direction can be derived.
glm::vec3 SafeNormal(const glm::vec3& v, const glm::vec3& fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

}  // namespace

bool CastAgainst(const ColliderShape& shape, const glm::vec3& origin, const glm::vec3& direction,
                 float maxDistance, float radius, ShapeCastHit& hit) {
    float t = kNoHit;
    int axis = -1;
    glm::vec3 a(0.0f);
    glm::vec3 b(0.0f);
    switch (shape.kind) {
        case ColliderShape::Kind::Sphere:
            t = RaySphere(origin, direction, glm::vec3(0.0f), shape.radius + radius);
            break;
        case ColliderShape::Kind::Capsule:
            CapsuleSegment(shape, a, b);
            t = RayCapsule(origin, direction, a, b, shape.radius + radius);
            break;
        case ColliderShape::Kind::Box:
            // Only the plain ray reports its entry axis; for a sphere, axis stays -1.
            t = radius > 0 ? RayRoundedBox(origin, direction, shape.halfExtents, radius)
                           : RayBox(origin, direction, shape.halfExtents, axis);
            break;
    }
    // hit is left untouched on a miss.
    if (t == kNoHit || t > maxDistance) return false;

    const glm::vec3 center = origin + direction * t;
    hit.distance = t;
    switch (shape.kind) {
        case ColliderShape::Kind::Sphere:
            hit.normal = SafeNormal(center, -direction);
            // The contact lies on the original surface, not the grown one. Shape radius 1 and cast
            // radius 0.5 from z = -5 along +z stop at t = 3.5, with the centre at -1.5 and the
            // point at -1.
            hit.point = hit.normal * shape.radius;
            break;
        case ColliderShape::Kind::Capsule: {
            const glm::vec3 core = ClosestOnSegment(center, a, b);
            hit.normal = SafeNormal(center - core, -direction);
            hit.point = core + hit.normal * shape.radius;
            break;
        }
        case ColliderShape::Kind::Box: {
            // Clamping yields the box point nearest to the centre, which is the centre itself when
            // it is inside.
            const glm::vec3 onBox = glm::clamp(center, -shape.halfExtents, shape.halfExtents);
            glm::vec3 faceNormal = -direction;
            if (axis >= 0) {
                faceNormal = glm::vec3(0.0f);
                faceNormal[axis] = direction[axis] > 0 ? -1.0f : 1.0f;
            }
            hit.normal = radius > 0 ? SafeNormal(center - onBox, faceNormal) : faceNormal;
            hit.point = onBox;
            break;
        }
    }
    return true;
}

// A positive slack demands that much penetration, so shapes that merely touch do not count as
// overlapping.
bool OverlapsShape(const ColliderShape& shape, const glm::vec3& point, float radius, float slack) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            if (radius <= 0) {
                const glm::vec3 inner = shape.halfExtents - glm::vec3(slack);
                return std::abs(point.x) < inner.x && std::abs(point.y) < inner.y &&
                       std::abs(point.z) < inner.z;
            }
            // Distance beyond the faces per axis, 0 where within them. With half extents 1, radius
            // 0.5 and slack 0.05, a point at x = 1.4 overlaps (0.4 < 0.45) and one at 1.46 does
            // not.
            const glm::vec3 outside = glm::max(glm::abs(point) - shape.halfExtents, glm::vec3(0.0f));
            const float reach = radius - slack;
            return reach > 0 && glm::dot(outside, outside) < reach * reach;
        }
        case ColliderShape::Kind::Sphere:
            return glm::length(point) < shape.radius + radius - slack;
        case ColliderShape::Kind::Capsule: {
            glm::vec3 a;
            glm::vec3 b;
            CapsuleSegment(shape, a, b);
            return glm::length(point - ClosestOnSegment(point, a, b)) < shape.radius + radius - slack;
        }
    }
    return false;
}

}  // namespace engine::physics::detail
