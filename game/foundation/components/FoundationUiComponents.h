#pragma once

namespace engine::scene {
class ComponentRegistry;
}

namespace qf {

// Registers the foundation's scene components (screen adaptation and the small authored
// components) under their class names, and the UI toolkit's with them. Idempotent. Null:
// ComponentRegistry::Global().
void RegisterFoundationUiComponents(engine::scene::ComponentRegistry* registry = nullptr);

}  // namespace qf
