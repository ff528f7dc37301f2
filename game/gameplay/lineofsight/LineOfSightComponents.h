#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace qf {

// Makes "LineOfSightView" and "ShootingRadiusView" usable in content files. Idempotent; call once
// at start, before content loads.
void RegisterLineOfSightComponents(
    engine::scene::ComponentRegistry& registry = engine::scene::ComponentRegistry::Global());

}  // namespace qf
