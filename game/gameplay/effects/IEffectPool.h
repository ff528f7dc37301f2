#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Handle.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/Task.h"

namespace qf {

// Reusable copies of one effect template. IEffectPool<> places a copy and plays it; the typed
// form also hands copies out and takes them back.
template <class T = void>
class IEffectPool;

template <>
class IEffectPool<void> {
  public:
    virtual ~IEffectPool() = default;

    // Completes when the copy's effect has finished; the copy is not given back to the pool.
    virtual engine::task::Task<> Play(const glm::vec3& position) = 0;
    virtual engine::task::Task<> Play(const glm::vec3& position,
                                      engine::task::CancellationToken cancellationToken) = 0;
};

template <class T>
class IEffectPool : public IEffectPool<> {
  public:
    // An active copy at the position, unrotated, kept under the pool's holder.
    virtual engine::scene::Handle<T> Spawn(const glm::vec3& position) = 0;
    virtual void Despawn(const engine::scene::Handle<T>& view) = 0;
};

template <class T>
class IParticleEffectPool : public IEffectPool<T> {};

template <class T>
class IAnimationEffectPool : public IEffectPool<T> {};

}  // namespace qf
