#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace qf {

// Registers the panel, blocker and button components under their class names. Called at start:
// static registrars would be dropped by the linker from the game's static libraries. Idempotent.
void RegisterUiFrameworkComponents(engine::scene::ComponentRegistry& registry);

}  // namespace qf
