#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace qf {

// Makes "PlayerControllerNavigationAgent" known to content. The engine's own navigation
// components ("Seeker", "NavMeshSurface") are registered by
// engine::navigation::RegisterNavigationComponents. Idempotent; call at start, before content loads.
void RegisterNavigationComponents(engine::scene::ComponentRegistry& registry);

}  // namespace qf
