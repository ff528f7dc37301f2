#pragma once

namespace engine::scene {
class ComponentRegistry;
}

namespace engine::ui {

// Registers the UI components under their class names ("RectTransform", "Canvas", "Image", ...)
// so content files can use them. Idempotent. Null: ComponentRegistry::Global().
void RegisterUiComponents(scene::ComponentRegistry* registry = nullptr);

}  // namespace engine::ui
