#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace qf {

// Makes "EnemyView" and "EnemyPatrolPath" usable in content files. Idempotent; call once at
// start, before content loads.
void RegisterEnemyComponents(
    engine::scene::ComponentRegistry& registry = engine::scene::ComponentRegistry::Global());

}  // namespace qf
