#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "game/foundation/scopes/IDisposer.h"

namespace qf {

// Reusable view instances of one template. A null or destroyed parent means the pool's holder.
template <class T>
class IViewPool {
  public:
    using Parent = engine::scene::Handle<engine::scene::Transform>;

    virtual ~IViewPool() = default;

    virtual engine::scene::Handle<T> Spawn(const Parent& parent, bool worldPositionStays) = 0;
    virtual engine::scene::Handle<T> Spawn(const glm::vec3& position, const glm::quat& rotation,
                                           const Parent& parent) = 0;
    // The view goes back to the pool when the scope ends or is cleared.
    virtual engine::scene::Handle<T> Spawn(IDisposer& disposer, const Parent& parent,
                                           bool worldPositionStays) = 0;
    virtual engine::scene::Handle<T> Spawn(IDisposer& disposer, const glm::vec3& position,
                                           const glm::quat& rotation, const Parent& parent) = 0;
    virtual void Despawn(const engine::scene::Handle<T>& view) = 0;
};

}  // namespace qf
