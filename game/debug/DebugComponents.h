#pragma once

namespace engine::scene {
class ComponentRegistry;
}

namespace qf {

// The components of the debug tools that scenes and templates name.
void RegisterDebugComponents(engine::scene::ComponentRegistry& registry);

}  // namespace qf
