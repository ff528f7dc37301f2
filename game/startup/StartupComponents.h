#pragma once

namespace engine::scene {
class ComponentRegistry;
}

namespace qf {

// Makes the start-up's scene components known to content under their class names. Idempotent.
// Called at start: static registrars would be dropped by the linker from the static library.
void RegisterStartupComponents(engine::scene::ComponentRegistry& registry);

}  // namespace qf
