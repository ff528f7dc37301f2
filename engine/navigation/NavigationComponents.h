#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace engine::navigation {

// Makes "Seeker" and "NavMeshSurface" usable in content files. Idempotent; call at start, before
// content loads (a static library's self-registration would be dropped by the linker).
void RegisterNavigationComponents(scene::ComponentRegistry& registry = scene::ComponentRegistry::Global());

}  // namespace engine::navigation
