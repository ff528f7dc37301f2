#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine::scene {
class GameObject;
}

namespace engine::physics {

class Collider;

enum class ForceMode {
    Force,           // F over the next fixed step, through the mass
    Acceleration,    // a over the next fixed step, whatever the mass
    Impulse,         // I at once, through the mass
    VelocityChange,  // a change of velocity at once
};

enum class QueryTriggers { Ignore, Collide };

// One bit per GameObject::Layer().
using LayerMask = std::uint32_t;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);
inline constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }

// Where a character controller's last move touched something.
enum class CollisionFlags : unsigned {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (flags & flag) != CollisionFlags::None;
}

struct RaycastHit {
    glm::vec3 point{0.0f};
    // Away from the surface that was hit.
    glm::vec3 normal{0.0f};
    // From the cast's origin to the point (ray) or to where the sphere's centre stopped (sphere cast).
    float distance = 0;
    Collider* collider = nullptr;  // never null on a hit

    // The collider's object.
    scene::GameObject& GameObject() const;
};

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

}  // namespace engine::physics
