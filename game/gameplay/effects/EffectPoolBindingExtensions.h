#pragma once

#include <utility>

#include "engine/di/Container.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/effects/AnimationEffectPool.h"
#include "game/gameplay/effects/ParticleEffectPool.h"

namespace qf {

// ParticleEffectPool<TView> under all its interfaces, single, built with the template and the
// initial size. Returns the binder for further conditions.
template <class TView>
auto BindParticleEffectPool(engine::di::Container& container, engine::scene::Handle<TView> effectTemplate,
                            int initialSize) {
    return container.BindInterfacesTo<ParticleEffectPool<TView>>().AsSingle().WithArguments(
        std::move(effectTemplate), initialSize);
}

// The same for an animated effect.
template <class TView>
auto BindAnimationEffectPool(engine::di::Container& container, engine::scene::Handle<TView> effectTemplate,
                             int initialSize) {
    return container.BindInterfacesTo<AnimationEffectPool<TView>>().AsSingle().WithArguments(
        std::move(effectTemplate), initialSize);
}

namespace BindingExtensions {
using qf::BindAnimationEffectPool;
using qf::BindParticleEffectPool;
}  // namespace BindingExtensions

}  // namespace qf
