#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace qf {

// Makes "ParticleEffect", "ParticleEffectView", "EffectAnimation" and "AnimationEffectView" usable
// in content files. Idempotent; call once at start, before content loads.
void RegisterEffectComponents(
    engine::scene::ComponentRegistry& registry = engine::scene::ComponentRegistry::Global());

}  // namespace qf
