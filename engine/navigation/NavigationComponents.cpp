/*
 * Ties two component names to their C++ types in the registry the caller passes.
 */
#include "engine/navigation/NavigationComponents.h"

#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Seeker.h"

namespace engine::navigation {

void RegisterNavigationComponents(scene::ComponentRegistry& registry) {
    registry.Register<Seeker>("Seeker");
    registry.Register<NavMeshSurface>("NavMeshSurface");
}

}  // namespace engine::navigation
