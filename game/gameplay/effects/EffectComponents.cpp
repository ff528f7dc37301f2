/*
 * Registers the effect components under the names that content files refer to them by, so changing
 * a string here breaks content that still uses the old name.
 */
#include "game/gameplay/effects/EffectComponents.h"

#include "game/gameplay/effects/AnimationEffectView.h"
#include "game/gameplay/effects/EffectAnimation.h"
#include "game/gameplay/effects/ParticleEffect.h"
#include "game/gameplay/effects/ParticleEffectView.h"

namespace qf {

void RegisterEffectComponents(engine::scene::ComponentRegistry& registry) {
    registry.Register<ParticleEffect>("ParticleEffect");
    registry.Register<ParticleEffectView>("ParticleEffectView");
    registry.Register<EffectAnimation>("EffectAnimation");
    registry.Register<AnimationEffectView>("AnimationEffectView");
}

}  // namespace qf
