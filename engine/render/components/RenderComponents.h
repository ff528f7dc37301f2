#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace engine::render {

// Makes "MeshRenderer", "Camera" and "Light" usable in content files. Idempotent; call once at
// start, before content loads (a static library's self-registration would be dropped by the linker).
void RegisterRenderComponents(scene::ComponentRegistry& registry = scene::ComponentRegistry::Global());

}  // namespace engine::render
