#pragma once

namespace engine::scene {
class ComponentRegistry;
}

namespace qf {

// The settings and rate-us panel views, under their type names.
void RegisterPlayerServicesComponents(engine::scene::ComponentRegistry& registry);

}  // namespace qf
