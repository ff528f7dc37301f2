#pragma once

#include "engine/scene/ComponentRegistry.h"

namespace qf {

// Registers the shop's panel and item views under their class names. Idempotent.
void RegisterShopComponents(engine::scene::ComponentRegistry& registry);

}  // namespace qf
