/*
 * Adapts detail::EffectPool to particle effects: the base does the pooling and supplies the
 * constructors, while this template refuses, at compile time, a T that does not derive from
 * ParticleEffectView and names the interfaces and dependencies the pool is bound with.
 */
#pragma once

#include <tuple>
#include <type_traits>

#include "engine/di/Injection.h"
#include "game/gameplay/effects/EffectPool.h"
#include "game/gameplay/effects/ParticleEffectView.h"

namespace qf {

// Reusable copies of one particle effect; bound by BindParticleEffectPool.
template <class T>
class ParticleEffectPool final : public detail::EffectPool<T, IParticleEffectPool<T>> {
    static_assert(std::is_base_of_v<ParticleEffectView, T>, "ParticleEffectPool holds particle effect views");

  public:
    using Interfaces =
        std::tuple<IParticleEffectPool<T>, IEffectPool<T>, IEffectPool<>, engine::rx::IDisposable>;
    using Inject = engine::di::Deps<engine::di::Container, engine::di::Value<engine::scene::Handle<T>>,
                                    ILogger, engine::di::Value<int>>;

    using detail::EffectPool<T, IParticleEffectPool<T>>::EffectPool;
};

}  // namespace qf
