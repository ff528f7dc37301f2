/*
 * Pools copies of an animated effect by taking its behaviour, constructor included, from the
 * shared EffectPool base, and adds the type check and the lists used for binding and injection.
 */
#pragma once

#include <tuple>
#include <type_traits>

#include "engine/di/Injection.h"
#include "game/gameplay/effects/AnimationEffectView.h"
#include "game/gameplay/effects/EffectPool.h"

namespace qf {

// Reusable copies of one animated effect; bound by BindAnimationEffectPool.
template <class T>
class AnimationEffectPool final : public detail::EffectPool<T, IAnimationEffectPool<T>> {
    // PlayAt in the base asks of T just a Play that takes a token; this check ties the pool to
    // animation views.
    static_assert(std::is_base_of_v<AnimationEffectView, T>,
                  "AnimationEffectPool holds animation effect views");

  public:
    using Interfaces =
        std::tuple<IAnimationEffectPool<T>, IEffectPool<T>, IEffectPool<>, engine::rx::IDisposable>;
    using Inject = engine::di::Deps<engine::di::Container, engine::di::Value<engine::scene::Handle<T>>,
                                    ILogger, engine::di::Value<int>>;

    using detail::EffectPool<T, IAnimationEffectPool<T>>::EffectPool;
};

}  // namespace qf
