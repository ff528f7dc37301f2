#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace qf {

// Makes "CameraView" and "TouchControlView" known to content. Called at start: static registrars
// would be dropped by the linker from the game's static libraries. Idempotent.
void RegisterGameplayCoreComponents(engine::scene::ComponentRegistry& registry);

}  // namespace qf
