#pragma once

namespace engine::scene {
class ComponentRegistry;
}

namespace qf {

// Makes the toast, dialog, floating-text, border-glow and scroll-list components known to
// content under their class names. Idempotent. Null: ComponentRegistry::Global().
void RegisterWidgetComponents(engine::scene::ComponentRegistry* registry = nullptr);

}  // namespace qf
